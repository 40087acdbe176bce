/*
 * Runs the pier, from which a card is sent to visit a friend's town or a stranger's. The caller
 * hands over the dock with getBuildId before initData, which fills in the texts, the history and
 * the grid; the grid is built again when the friends arrive. A touch on a town sets targetMode_,
 * -1 for a stranger and 1 for a friend, and leads to the card chooser, at once for a friend and
 * after a timed search for a stranger. The chosen card is kept by id, and VisitSystem starts the
 * visit itself.
 */
#include "views/social/PierVisitView.h"

#include "core/MainGame.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Action.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/ItemProvider.h"
#include "views/crafting/BulidUpgradeView.h"
#include "views/crafting/SelectCraftView.h"
#include "views/social/VisitProgressView.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr int kMaxVisits = 2;
constexpr std::int64_t kHourMs = 3'600'000;
constexpr Color kVisitorRed{200, 40, 40};

// The history: rows 100 apart from 80 below the top, the list growing by 130 for each entry past five.
constexpr int kHistoryInView = 5;
constexpr float kHistoryGrowth = 130;

// The towns: three a row, 256 apart from x 100, rows 238 apart; cells 201 × 209.
constexpr int kTownColumns = 3;
constexpr int kTownsInView = 6;
constexpr Size kTownCell{201, 209};

std::string ageText(std::int64_t startTime) {
    // A start time ahead of this clock counts as 0 hours ago instead of a negative age.
    const auto hours = static_cast<int>(std::max<std::int64_t>(currentTimeMillis() - startTime, 0) / kHourMs);
    // Days appear only from 25 hours on: 24 reads as 24 hours, 25 as 1 day and 1 hour, and 48 as 2
    // days and 0 hours.
    return hours < 25 ? fmt::format("{}小时前去过!", hours) : fmt::format("{}天{}小时前去过!", hours / 24, hours % 24);
}

// The constant exists for its initializer, which installs the hook as the program starts, before a
// pier has been made. The hook looks the view up when it is called and does nothing while no pier
// is open.
[[maybe_unused]] const bool pierHooked = [] {
    VisitSystem::noTargetHook = [] {
        if (auto* pier = UIViewMgr::getInstance()->getView<PierVisitView>(UINAME::PierVisit)) {
            pier->getRandomNull();
        }
    };
    return true;
}();

// Gives the top middle of a cell: index 4 is in column 1 of row 1, at x 356 and y height - 238.
Vec2 townPosition(int index, float height) {
    return {100.0f + 256.0f * static_cast<float>(index % kTownColumns),
            height - 238.0f * static_cast<float>(index / kTownColumns)};
}

}  // namespace

// The cell

Ref<PierVisitItem> PierVisitItem::create() {
    return createNode<PierVisitItem>("game/PierVisit/PIerVisitItem.csb", {"plist/PierVisit.plist"});
}

void PierVisitItem::setRandomData() {
    setText("name", "???");
    setText("level", "?级");
    Node& shade = widget<Node>("shade");
    // Each call adds another sprite, so a cell is meant to be filled in once, right after it is
    // made; updataFriend makes new cells instead of refilling old ones.
    addAt<Sprite>(shade, Vec2{shade.size().width / 2, shade.size().height / 2}, kCenter, "ui/PierVisit/randvisit.png");
}

void PierVisitItem::setFriendData(const PublicUserInfo& info) {
    setText("name", info.username);
    setText("level", fmt::format("{}级", info.playerLevel));
    Node& shade = widget<Node>("shade");
    addAt<Sprite>(shade, Vec2{shade.size().width / 2, shade.size().height / 2}, kCenter, "card_avatar_1")
        .setScale(0.6f);
}

// The pier

Ref<PierVisitView> PierVisitView::create() {
    return createView<PierVisitView>("game/PierVisit/PierVisit.csb", {"plist/PierVisit.plist"});
}

PierVisitView::~PierVisitView() = default;

void PierVisitView::initUI() {
    adaptiveMaskLayer("hide_bg");
    setTextFontName(&widget<ui::Text>("usernumber_text"), kGameFont);
    setTextFontName(&widget<ui::Text>("recovertime_text"), kGameFont);
}

void PierVisitView::bindEvents() {
    onRelease("hide_bg", [] {
        UIViewMgr::getInstance()->hideView(UINAME::PierVisit, true);
        // The friends loaded for this screen are dropped from the shared model on closing; the
        // friends screen loads its own.
        FriendModel::getInstance()->clearData();
    });
    onRelease("upgrade", [this] { upgrade(); });
    addEvent(GameCustomEvent::UPDATE_PIERVISIT_FRIEND_VIEW, [this] { updataFriend(); });
    addEvent(GameCustomEvent::UPDATE_PIERVISIT_CALLBACK_VIEW, [] {
        if (auto* progress = UIViewMgr::getInstance()->showView<VisitProgressView>(UINAME::VisitProgress)) {
            progress->initData();
        }
    });
}

// Only asks. The grid changes later, when the update event runs updataFriend.
void PierVisitView::getFriend() { FriendModel::getInstance()->reqFriendData(); }

// Goes before initData, which takes the dock's name and the state of the upgrade button from what
// is stored here. A null recipe means that there is no upgrade to offer.
void PierVisitView::getBuildId(int itemId, Building* building) {
    dockItemId_ = itemId;
    dock_ = building;
    upgradeRecipe_ = CraftManager::instance->getUpgradeRecipe(building);
}

void PierVisitView::initData() {
    checkUpGradeVisiable();
    // From here on update rewrites the boat count and the recovery time each frame; the call below
    // fills them in without waiting for the first.
    scheduleUpdate();
    updateTimeAndBoats();
    updataRecord();
    // Until the friends answer, the stranger's cell stands alone.
    updataFriend();
}

void PierVisitView::checkUpGradeVisiable() { setShown("upgrade", upgradeRecipe_ != nullptr); }

void PierVisitView::update(float) { updateTimeAndBoats(); }

void PierVisitView::updateTimeAndBoats() {
    const VisitSystem& visits = *VisitSystem::instance;
    const Item* dock = ItemProvider::instance->getTemplate(dockItemId_);
    // An item id without a template leaves the name empty.
    setText("pierlv_text", dock ? dock->name : std::string());
    setText("usernumber_text", fmt::format("{}/{}", visits.boats, visits.boatsPerDay));
    int hours = 0;
    int minutes = 0;
    visits.getHourMinutes(hours, minutes);
    setText("recovertime_text", fmt::format("恢复时间:{}时{}分", hours, minutes));
}

void PierVisitView::updataRecord() {
    history_ = VisitSystem::instance->history;
    auto& list = widget<ui::ScrollView>("history_scroll");
    list.inner().removeAllChildren();
    const int entries = static_cast<int>(history_.size());
    const float height =
        list.size().height + static_cast<float>(std::max(entries - kHistoryInView, 0)) * kHistoryGrowth;
    list.setInnerSize({list.innerSize().width, height});
    for (int i = 0; i < entries; ++i) {
        // y grows upwards, so the newest height is counted down from: the first row is 80 below
        // the top and the third 280.
        const float y = height - 80 - 100 * static_cast<float>(i);
        auto& frame = addAt<Sprite>(list.inner(), Vec2{0, y}, kLeftMiddle, "ui/PierVisit/cardframe.png");
        addAt<Sprite>(frame, Vec2{frame.size().width / 2, frame.size().height / 2}, kCenter, "card_avatar_1")
            .setScale(0.45f);
        addAt<Sprite>(list.inner(), Vec2{85, y}, Vec2{0, 0}, "ui/PierVisit/redline.png");
        PLabel& name = addLabel(list.inner(), history_[i].username, 30, {185, y + 8}, {0.5f, 0});
        name.setTextColor(kVisitorRed);
        addLabel(list.inner(), ageText(history_[i].startTime), 26, {191, y - 37}, {0.5f, 0});
    }
}

void PierVisitView::updataFriend() {
    friends_.clear();
    for (const PublicUserInfo& info : FriendModel::getInstance()->getFriendListData()) {
        // Only friends with a dock can be visited. Their records are copied, so the indices bound
        // to the cells below stay right even when the model's list changes.
        if (info.haveDock) {
            friends_.push_back(info);
        }
    }
    auto& grid = widget<ui::ScrollView>("friend_scroll");
    grid.inner().removeAllChildren();
    // One more than the friends, for the stranger's cell in front.
    const int cells = static_cast<int>(friends_.size()) + 1;
    if (cells > kTownsInView) {
        const int rows = (cells + kTownColumns - 1) / kTownColumns;
        // A row is 209 high with 29 between rows, the 238 of townPosition. Seven cells need 3
        // rows: 3 * 209 + 2 * 29 = 685.
        grid.setInnerSize({grid.innerSize().width, static_cast<float>(rows * 209 + (rows - 1) * 29)});
    }
    // Read after the list may have grown, because the cells are placed down from the top of the
    // content.
    const float height = grid.innerSize().height;
    for (int k = 0; k < cells; ++k) {
        const Vec2 place = townPosition(k, height);
        Ref<PierVisitItem> cell = PierVisitItem::create();
        if (!cell) {
            return;
        }
        cell->setPosition(place);
        grid.addChild(cell);
        // A separate area over the cell takes the touches; it is anchored at its top middle, where
        // townPosition points.
        auto& area = addAt<ui::Layout>(grid, place, Vec2{0.5f, 1}, kTownCell);
        area.setName(fmt::format("town{}", k));
        area.setTouchEnabled(true);
        if (k == 0) {
            cell->setRandomData();
            // The stranger's cell needs the start of the touch as well as its end, so it takes the
            // phases itself. The weak reference turns a touch after the view is gone into nothing.
            area.setTouchHandler([view = Weak<PierVisitView>(this)](ui::Widget&, const Touch& touch) {
                if (view) {
                    view->setRandVisit(touch.phase);
                }
            });
        } else {
            cell->setFriendData(friends_[k - 1]);
            // Cell 0 is the stranger, so cell k belongs to friend k - 1.
            area.setTag(k - 1);
            onRelease(area, [this, index = k - 1] { setFriendVisit(index); });
        }
    }
}

void PierVisitView::setRandVisit(TouchPhase phase) {
    if (phase == TouchPhase::Began) {
        randomArmed_ = true;
    }
    // Only a release that follows a press on this cell starts a search; a finger that merely ends
    // here has not armed it.
    if (phase != TouchPhase::Ended || !randomArmed_) {
        return;
    }
    if (MainGame::instance->townLevel < kLowestTownLevel) {
        return showToast("等级不足15级!");
    }
    // Set before the search begins, so that judgeMatch can tell whether a friend was chosen in the
    // meantime.
    targetMode_ = -1;
    VisitSystem::instance->getVisitingUserInformation();
    // Run on the grid, so that closing the pier cancels it.
    widget<Node>("friend_scroll")
        .runAction(act::sequence({act::delay(kMatchSeconds), act::call([view = Weak<PierVisitView>(this)] {
                                      if (view) {
                                          view->judgeMatch();
                                      }
                                  })}));
}

void PierVisitView::judgeMatch() {
    const std::optional<DistanceUserEntity>& target = VisitSystem::instance->currentTarget;
    // The mode is above 0 when a friend was chosen during the wait, and then the stranger is not
    // taken. The target is tested for being there before its id is read, and one that a card
    // already visits does not count as a match.
    if (targetMode_ <= 0 && target && !VisitSystem::instance->isVisitTaskSameTarget(target->uid)) {
        showToast("匹配到对象!");
        openWorkerChoice();
    } else {
        showToast("没有匹配到对象!");
    }
    randomArmed_ = false;
}

void PierVisitView::setFriendVisit(int index) {
    // The index was bound when the grid was built and is checked against the list as it is now.
    if (index < 0 || index >= std::ssize(friends_)) {
        return;
    }
    if (MainGame::instance->townLevel < kLowestTownLevel) {
        return showToast("等级不足15级!");
    }
    const std::int64_t uid = friends_[index].uid;
    // Tested before anything is asked or changed, so a refused choice leaves the target and the
    // mode as they were.
    if (VisitSystem::instance->isVisitTaskSameTarget(uid)) {
        return showToast("已有卡牌探访!");
    }
    VisitSystem::instance->getVisitingFriendInformation(uid);
    // Set before the chooser opens, because selectFriend starts a visit only when the mode is not
    // -1.
    targetMode_ = 1;
    openWorkerChoice();
}

void PierVisitView::openWorkerChoice() {
    if (auto* chooser = UIViewMgr::getInstance()->showView<SelectCraftView>(UINAME::SelectCraft)) {
        // Offers the card chosen last, looked up by its id.
        chooser->setData(CharacterSystem::instance->getById(currentCardId_), FromView::PierVisit, nullptr, 1);
    }
}

// Stores the choice, despite its name. Keeping the id and not the pointer means the card is looked
// up again at each use; 0 stands for no card.
void PierVisitView::getCurrentcard(CharacterCard* card) { currentCardId_ = card ? card->id : 0; }

void PierVisitView::setStartRandVisit() {
    // Fetched anew at each start, so the limit is tested against the visits under way now: with
    // one running a second may start, with two it is refused.
    tasks_ = VisitSystem::instance->getTaskList();
    if (std::ssize(tasks_) >= kMaxVisits) {
        return showToast("同时探访不能超过两处。");
    }
    VisitSystem::instance->startVisit(CharacterSystem::instance->getById(currentCardId_));
}

void PierVisitView::selectFriend() {
    // In mode -1 this does nothing; a visit to a stranger starts through setStartRandVisit.
    if (targetMode_ != -1) {
        VisitSystem::instance->startVisit(CharacterSystem::instance->getById(currentCardId_));
    }
}

void PierVisitView::upgrade() {
    // The same condition that hides the button in checkUpGradeVisiable, so the panel is not opened
    // without a recipe.
    if (!upgradeRecipe_) {
        return;
    }
    if (auto* panel = UIViewMgr::getInstance()->showView<BulidUpgradeView>(UINAME::BulidUpgrade)) {
        panel->getCraftRecipe(upgradeRecipe_, dock_.get());
        panel->initdata();
    }
}

}  // namespace kyv
