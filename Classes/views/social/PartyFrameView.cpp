/*
 * Walks the player through planning a party and sends the plan. The level file is read when the
 * view opens; after that each step opens its own page under the center node, and page_ points at
 * the newest, on which the handlers and refresh methods work. The choices gather in level_, slot_,
 * day_ and invitees_, and a step is left only when its own check passes. sendPlan puts them
 * together, checks guests and dishes once more, takes the dishes from the backpack, sends the
 * invitation and closes the view.
 */
#include "views/social/PartyFrameView.h"

#include <ctime>

#include "engine/core/Clock.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/ui/Controls.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "systems/team/SocializeSystem.h"

namespace kyv {
namespace {

constexpr std::int64_t kDaySeconds = 86400;
constexpr std::int64_t kHourSeconds = 3600;
// The drop-down button's tag holds the state of the day list: -1 is closed and 1 is open, so
// negating it toggles.
constexpr int kClosed = -1;
constexpr float kChosenDayScale = 1.2f;
constexpr float kChosenSlotScale = 1.05f;
constexpr float kMarkerLeftOfSlot = 7;

// Works in the device's time zone: the moment is split into local fields, the time of day is
// cleared, and mktime turns the rest back into seconds.
std::int64_t midnightOf(std::int64_t seconds) {
    const std::time_t time = seconds;
    std::tm local{};
    localtime_r(&time, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    return std::mktime(&local);
}

std::int64_t nowSeconds() { return Clock::millis() / 1000; }

/// A member of a level: absent is 0, and anything but a whole number as well.
int member(const Json& level, std::string_view key) { return level[key].isInteger() ? level[key].asInt() : 0; }

// One item may lie in several stacks, so their amounts are added: stacks of 3 and 2 count as 5.
int held(int itemId) {
    int amount = 0;
    for (const Item* stack : Backpack::instance->getItemListByItemId(itemId)) {
        amount += stack->amount;
    }
    return amount;
}

// An unknown item gives an empty name, which leaves its dish line with the count alone.
std::string itemName(int itemId) {
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    return item ? item->name : std::string();
}

}  // namespace

Ref<PartyFrameView> PartyFrameView::create() {
    return createView<PartyFrameView>("game/socializeSystem/partyFrame.csb", {"plist/socialize.plist"});
}

std::int64_t PartyFrameView::timeToIndex(std::int64_t startSeconds, int& day, int& slot) {
    day = 1;
    slot = 1;
    const std::int64_t startMidnight = midnightOf(startSeconds);
    const std::int64_t todayMidnight = midnightOf(nowSeconds());
    if (startMidnight != todayMidnight) {
        // Midnights are compared, not the moments themselves, so the hour does not matter: a start
        // tomorrow gives 86400 / 86400 + 1 = 2. A party that began yesterday gives 0, which is
        // none of the days on the time page.
        day = static_cast<int>((startMidnight - todayMidnight) / kDaySeconds + 1);
    }
    // Division drops the minutes, so 19:30 counts as hour 19 and gives slot 2.
    const std::int64_t hour = (startSeconds - startMidnight) / kHourSeconds;
    for (int each = 0; each < std::ssize(kSlotHours); ++each) {
        if (hour == kSlotHours[each]) {
            slot = each + 1;
        }
    }
    return todayMidnight;
}

std::vector<PartyFrameView::partyData> PartyFrameView::parseLevels(std::string_view text) {
    std::vector<partyData> levels;
    // Text that does not parse, or is not an array, gives an empty list. chosenLevel is then null,
    // and the dish page neither fills in nor leads on.
    const std::optional<Json> rows = Json::tryParse(text);
    if (!rows || !rows->isArray()) {
        log::warning("{} is no list of party levels; there is no party to plan", kLevelFile);
        return levels;
    }
    for (const Json& row : rows->items()) {
        // The reference stays good through the inner loop because nothing is added to `levels`
        // there; the size in the warning is therefore this level's number, counted from 1.
        partyData& level = levels.emplace_back(partyData{.money = member(row, "money"),
                                                         .hour = member(row, "hour"),
                                                         .max = member(row, "max"),
                                                         .qinmi = member(row, "qinmi")});
        for (const Json& dish : row["content"].items()) {
            const int itemId = dish[0].asInt();
            if (!ItemProvider::instance->getTemplate(itemId)) {
                log::warning("{} names dish {}, which is no item, in level {}", kLevelFile, dish.dump(), levels.size());
            }
            // Each dish adds to both lists, which keeps them equally long; the other methods read
            // them with one index.
            level.itemIds.push_back(itemId);
            level.counts.push_back(dish[1].asInt());
        }
    }
    return levels;
}

void PartyFrameView::initUI() {
    adaptiveMaskLayer("hidebg");
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::PartyFrame, true); });
    // The levels must be loaded before the first page opens, since that page fills itself from the
    // chosen level.
    initData();
    initPartySelectUI();
}

void PartyFrameView::initData() {
    // An index from 0, so the view starts with the second level and its button, Button_2.
    level_ = 1;
    const std::optional<std::string> text = files::read(std::string(kLevelFile));
    if (!text) {
        log::warning("there is no {}; there is no party to plan", kLevelFile);
    }
    // A missing file stands in as an empty array, which parses, so only the warning above is
    // logged and not the one in parseLevels as well.
    levels_ = parseLevels(text.value_or("[]"));
}

// The pointer leads into levels_ and is good only until initData replaces the list. It is null
// when the file has fewer levels than the page has buttons and one of the spare buttons is chosen.
const PartyFrameView::partyData* PartyFrameView::chosenLevel() const {
    return level_ >= 0 && level_ < std::ssize(levels_) ? &levels_[level_] : nullptr;
}

void PartyFrameView::markStep(int step) {
    for (int each = 1; each <= 3; ++each) {
        widget<ui::CheckBox>(fmt::format("CheckBox_{}", each)).setChecked(each == step);
    }
}

// Hides the last page without removing it and puts the new one in front of the handlers. The
// center node holds the pages; page_ is a plain pointer and owns nothing.
BaseView& PartyFrameView::openPage(std::string_view scene) {
    if (page_) {
        page_->setVisible(false);
    }
    Ref<BaseView> page = createNode<BaseView>(std::string(scene));
    widget<Node>("center").addChild(page);
    page_ = page.get();
    return *page_;
}

// Dish page

void PartyFrameView::initPartySelectUI() {
    BaseView& page = openPage("game/socializeSystem/partySelect.csb");
    markStep(1);
    page.onTap("nextBtn", [this] { toTimePage(); });
    for (int index = 0; index < kLevels; ++index) {
        page.onRelease(fmt::format("Button_{}", index + 1), [this, index] { chooseLevel(index); });
    }
    // Comes last, because chooseLevel works on the page just opened. It passes the current level
    // again to set the buttons and fill in the dishes.
    chooseLevel(level_);
}

void PartyFrameView::chooseLevel(int index) {
    level_ = index;
    for (int each = 0; each < kLevels; ++each) {
        // The chosen level's button is the one disabled, which marks it and keeps it from being
        // chosen twice.
        page_->widget(fmt::format("Button_{}", each + 1)).setEnabled(each != index);
    }
    freshSelectUI();
}

void PartyFrameView::freshSelectUI() {
    const partyData* level = chosenLevel();
    if (!level) {
        return;
    }
    BaseView& page = *page_;
    // Everything is hidden first, so that a level with fewer dishes shows nothing left over from
    // the one before.
    for (int slot = 1; slot <= kDishSlots; ++slot) {
        page.setShown(fmt::format("Img_{}", slot), false);
        page.setShown(fmt::format("name_{}", slot), false);
    }
    for (int dish = 0; dish < std::min<int>(kDishSlots, std::ssize(level->itemIds)); ++dish) {
        const std::string picture = fmt::format("Img_{}", dish + 1);
        const std::string name = fmt::format("name_{}", dish + 1);
        page.setShown(picture, true);
        page.setPicture(picture, fmt::format("item_{}", level->itemIds[dish]));
        page.setShown(name, true);
        page.setText(name, fmt::format("{} * {}", itemName(level->itemIds[dish]), level->counts[dish]));
    }
    // The number includes the host, so 2 is the smallest party and needs no range; a level for 4
    // reads "2~4人".
    page.setText("ren_cnt", level->max == 2 ? "2人" : fmt::format("2~{}人", level->max));
    page.setText("time_cnt", fmt::format("{}小时", level->hour));
    page.setText("xin_cnt", fmt::format("+ {}", level->qinmi));
    page.setText("money_cnt", fmt::format("X {}", level->money));
}

bool PartyFrameView::hasDishes() const {
    const partyData* level = chosenLevel();
    if (!level) {
        return false;
    }
    // Each entry must be covered by what the backpack holds over all stacks; a level without
    // dishes passes.
    for (int dish = 0; dish < std::ssize(level->itemIds); ++dish) {
        if (held(level->itemIds[dish]) < level->counts[dish]) {
            return false;
        }
    }
    return true;
}

void PartyFrameView::toTimePage() {
    if (!chosenLevel()) {
        return;
    }
    if (!hasDishes()) {
        return showToast("食材准备不足。");
    }
    initPartyTimeUI();
}

// Time page

void PartyFrameView::initPartyTimeUI() {
    BaseView& page = openPage("game/socializeSystem/partyTime.csb");
    markStep(2);
    // Nothing is chosen yet: -1 is what toInvitePage tests for, while the real slots run from 1 to
    // 3.
    slot_ = -1;
    day_ = 1;
    page.onTap("nextBtn", [this] { toInvitePage(); });
    for (int slot = 1; slot <= std::ssize(kSlotHours); ++slot) {
        page.onRelease(fmt::format("btn{}", slot), [this, slot] { chooseSlot(slot); });
    }
    page.onRelease("xialaBtn", [this] { toggleDays(); });
    // The open list closes itself on a touch as well, through the same toggle as its button.
    page.onRelease("listPanel", [this] { toggleDays(); });

    static constexpr std::array<std::string_view, 3> kDayNames{"今天", "明天", "后天"};
    const std::int64_t now = nowSeconds();
    for (int day = 1; day <= 3; ++day) {
        std::string date;
        std::string hour;
        // The call fills in both a date and an hour, but the entry shows the date alone.
        SocializeSystem::DateToChina(now + (day - 1) * kDaySeconds, date, hour);
        // Kept because chooseDay copies the same text into the closed box.
        dayTexts_[day - 1] = fmt::format("{}（{}）", kDayNames[day - 1], date);
        ui::Text& entry = page.widget<ui::Text>(fmt::format("txt{}", day));
        entry.setString(dayTexts_[day - 1]);
        page.onRelease(entry, [this, day] { chooseDay(day); });
    }
    // The tag has to start at -1: toggleDays negates it, and a tag of 0 would stay 0 and not count
    // as closed.
    page.widget("xialaBtn").setTag(kClosed);
    page.setShown("listPanel", false);
    page.widget<ui::Text>("txt").setString(dayTexts_[0]);
    // Today gets the chosen look here, since chooseDay(1) returns at once while day_ is 1.
    page.widget("txt1").setScale(kChosenDayScale);
    page.widget<ui::Text>("txt1").setTextColor(kBlack);
    page.setShown("img", false);
    freshTimeUI();
}

void PartyFrameView::freshTimeUI() {
    BaseView& page = *page_;
    std::array<ui::Widget*, 3> buttons{};
    // Every button is enabled and unmarked first, because the page is used again for each day and
    // would otherwise keep the last day's state.
    for (int slot = 1; slot <= 3; ++slot) {
        buttons[slot - 1] = &page.widget(fmt::format("btn{}", slot));
        buttons[slot - 1]->setEnabled(true);
        if (Node* mark = buttons[slot - 1]->findDescendant("mark")) {
            mark->setVisible(false);
        }
    }
    const std::int64_t now = nowSeconds();
    const std::int64_t dayStart = midnightOf(now) + (day_ - 1) * kDaySeconds;
    for (int slot = 0; slot < 3; ++slot) {
        // A slot closes at its very start: at 19:00 today 12 and 19 are off and 23 is open. For
        // tomorrow dayStart lies a day later, so the hour now does not close anything.
        if (now >= dayStart + kSlotHours[slot] * kHourSeconds) {
            buttons[slot]->setEnabled(false);
        }
    }
    for (const PartyRunningInfo& party : SocializeSystem::instance->parties) {
        int day = 0;
        int slot = 0;
        timeToIndex(party.start, day, slot);
        // Of the known parties only those on the shown day block a slot. timeToIndex gives 1 to 3,
        // so slot - 1 fits the array; a party at another hour takes the first button.
        if (day == day_) {
            buttons[slot - 1]->setEnabled(false);
            if (Node* mark = buttons[slot - 1]->findDescendant("mark")) {
                mark->setVisible(true);
            }
        }
    }
}

void PartyFrameView::chooseSlot(int slot) {
    BaseView& page = *page_;
    for (int each = 1; each <= 3; ++each) {
        page.widget(fmt::format("btn{}", each)).setScale(each == slot ? kChosenSlotScale : 1.0f);
    }
    ui::Widget& marker = page.widget("img");
    marker.setVisible(true);
    // The marker follows the chosen button along x only; its height is the scene's.
    marker.setX(page.widget(fmt::format("btn{}", slot)).x() - kMarkerLeftOfSlot);
    slot_ = slot;
}

void PartyFrameView::toggleDays() {
    ui::Widget& button = page_->widget("xialaBtn");
    const bool wasClosed = button.tag() == kClosed;
    button.setTag(-button.tag());
    page_->setShown("listPanel", wasClosed);
}

void PartyFrameView::chooseDay(int day) {
    // Needed for more than speed: the code below reads the touched entry's colour as the plain
    // one, which holds only while that entry is not the chosen one.
    if (day == day_) {
        return;
    }
    BaseView& page = *page_;
    ui::Text& touched = page.widget<ui::Text>(fmt::format("txt{}", day));
    page.widget<ui::Text>("txt").setString(dayTexts_[day - 1]);
    page.widget("xialaBtn").setTag(kClosed);
    page.setShown("listPanel", false);
    // A slot chosen for another day does not carry over, since it may be past or taken on this
    // one. The buttons and the marker are reset to match.
    slot_ = -1;
    day_ = day;
    for (int each = 1; each <= 3; ++each) {
        page.widget(fmt::format("btn{}", each)).setScale(1.0f);
    }
    page.setShown("img", false);
    // Read before the touched entry turns black; the entry chosen until now gets its plain colour
    // back from it.
    const Color before = touched.style().color;
    for (int each = 1; each <= 3; ++each) {
        if (each != day) {
            ui::Text& other = page.widget<ui::Text>(fmt::format("txt{}", each));
            other.setScale(1.0f);
            other.setTextColor(before);
        }
    }
    touched.setScale(kChosenDayScale);
    touched.setTextColor(kBlack);
    freshTimeUI();
}

void PartyFrameView::toInvitePage() {
    // Past this point slot_ is 1 to 3, which sendPlan relies on when it uses it as an index.
    if (slot_ == -1) {
        return showToast("请先选一个时间段。");
    }
    initPartyInvaiteUI();
}

// Invitation page

int PartyFrameView::offeredCount() const {
    const partyData* level = chosenLevel();
    // The host takes one place. For a level of 2 one member is offered even if three are there;
    // for a level of 4 with two members, two are.
    const int seats = level ? level->max - 1 : 0;
    return std::max(0, std::min({static_cast<int>(offered_.size()), seats, kPickerSlots}));
}

void PartyFrameView::initPartyInvaiteUI() {
    BaseView& page = openPage("game/socializeSystem/partyInvate.csb");
    markStep(3);
    // The marks go by position in offered_, so both are renewed together.
    invitees_ = {};
    offered_ = SocializeSystem::instance->getOtherList();
    if (offered_.size() > kPickerSlots) {
        // invitees_ has three places and is read with positions from offered_, so a longer list
        // would run past its end.
        offered_.resize(kPickerSlots);
    }
    page.onTap("inviteBtn", [this] { sendPlan(); });
    page.setShown("playerViewBg", false);
    for (int position = 1; position <= kPickerSlots; ++position) {
        ui::Widget& add = page.widget(fmt::format("Button_{}", position));
        add.setVisible(position <= offeredCount());
        // Whichever button is touched, the same picker opens; its boxes are filled in afresh just
        // before it shows.
        page.onTap(add, [this] {
            freshPlayerViewBg();
            page_->setShown("playerViewBg", true);
        });
        auto& box = page.widget<ui::CheckBox>(fmt::format("CheckBox_{}", position));
        box.setTouchEnabled(true);
        page.addClickTouchEventListener(&box, [this, position](ui::Widget& sender, TouchPhase phase) {
            // The mark is taken over when the touch ends; the other phases leave it alone.
            if (phase == TouchPhase::Ended) {
                invitees_[position - 1] = static_cast<ui::CheckBox&>(sender).isChecked();
            }
        });
    }
    page.onTap("btn", [this] { confirmInvitees(); });
    freshPartyInvaite();
}

void PartyFrameView::freshPlayerViewBg() {
    BaseView& page = *page_;
    for (int position = 1; position <= kPickerSlots; ++position) {
        auto& box = page.widget<ui::CheckBox>(fmt::format("CheckBox_{}", position));
        box.setVisible(position <= offeredCount());
        // The boxes past the offered members are hidden and skipped, since offered_ may have no
        // entry for them.
        if (position > offeredCount()) {
            continue;
        }
        const TeamMemberData& member = offered_[position - 1];
        if (auto* head = dynamic_cast<ui::Image*>(box.findDescendant("head"))) {
            head->setPicture(fmt::format("card_avatar_{}", member.avatar));
        }
        if (auto* name = dynamic_cast<ui::Text*>(box.findDescendant("name"))) {
            name->setString(member.username);
        }
    }
}

void PartyFrameView::confirmInvitees() {
    const partyData* level = chosenLevel();
    const int max = level ? level->max : 0;
    // max counts the host, so as many guests as max is one too many: at a level of 2 one guest
    // passes and two are refused. On refusal the picker stays open for a change.
    if (std::ranges::count(invitees_, true) >= max) {
        return showToast(fmt::format("目前的宴会等级只能邀请{}位小伙伴！", max - 1));
    }
    page_->setShown("playerViewBg", false);
    freshPartyInvaite();
}

void PartyFrameView::freshPartyInvaite() {
    BaseView& page = *page_;
    for (int head = 1; head <= kPickerSlots; ++head) {
        page.setShown(fmt::format("head_{}", head), false);
    }
    int head = 1;
    for (int position = 0; position < std::ssize(offered_) && head <= kPickerSlots; ++position) {
        if (!invitees_[position]) {
            continue;
        }
        // Heads fill up from the left without gaps: with the first and third members marked, they
        // appear in head_1 and head_2. The head number moves on only for a marked member.
        Node& shown = page.widget<Node>(fmt::format("head_{}", head++));
        shown.setVisible(true);
        if (auto* image = dynamic_cast<ui::Image*>(shown.findDescendant("img"))) {
            image->setPicture(fmt::format("card_avatar_{}", offered_[position].avatar));
        }
        if (auto* name = dynamic_cast<ui::Text*>(shown.findDescendant("name"))) {
            name->setString(offered_[position].username);
        }
    }
}

void PartyFrameView::sendPlan() {
    const partyData* level = chosenLevel();
    if (!level) {
        return;
    }
    const std::time_t now = nowSeconds();
    std::tm local{};
    localtime_r(&now, &local);
    // Today's date with the slot's hour, then moved on by whole days: day 2 and slot 2 give today
    // at 19:00 plus 86400 seconds.
    local.tm_hour = kSlotHours[slot_ - 1];
    local.tm_min = 0;
    local.tm_sec = 0;
    const std::int64_t start = std::mktime(&local) + (day_ - 1) * kDaySeconds;

    std::vector<int> guests;
    for (int position = 0; position < std::ssize(offered_); ++position) {
        if (invitees_[position]) {
            guests.push_back(static_cast<int>(offered_[position].userId));
        }
    }
    if (guests.empty()) {
        return showToast("还没选择小伙伴。");
    }
    // The picker and the backpack may have changed since their pages were passed: both are checked again before
    // anything is spent.
    if (std::ssize(guests) >= level->max) {
        return showToast(fmt::format("目前的宴会等级只能邀请{}位小伙伴！", level->max - 1));
    }
    if (!hasDishes()) {
        return showToast("食材准备不足。");
    }
    // The first lasting step. The refusals all stand above it, so a plan that is turned back costs
    // no dishes.
    for (int dish = 0; dish < std::ssize(level->itemIds); ++dish) {
        Backpack::instance->consumeItem(level->itemIds[dish], level->counts[dish], false);
    }
    // level_ counts from 0, while the number sent counts from 1.
    WSManager::instance->partyInvitation(level_ + 1, static_cast<int>(start), guests);
    MissionSystem::instance->inviteParty();
    UIViewMgr::getInstance()->hideView(UINAME::PartyFrame, true);
}

}  // namespace kyv
