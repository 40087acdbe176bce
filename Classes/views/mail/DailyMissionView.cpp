/*
 * Lays out the day's commissions as a row of cards and opens the letter of the card that is
 * released. The list view rebuilds its cards from the mailbox system and gives the letter its
 * mission, which has to be set before the letter's `initData`. The letter then fills in its text,
 * the asked items and the rewards, and last decides whether the button may accept. Accepting
 * notifies the server and the mission system and hides both views. The items in the letter share
 * one tooltip, whose state is kept in `tooltipShown_`.
 */
#include "views/mail/DailyMissionView.h"

#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "engine/core/Utf8.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/friends/FriendModel.h"
#include "systems/items/ItemProvider.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/missions/MissionSystem.h"
#include "views/album/CollectionItemNavigateView.h"
#include "views/album/ItemIntroduceView.h"
#include "views/album/MainCollectionView.h"
#include "views/common/ItemPictures.h"
#include "views/common/RewardNode.h"
#include "views/mail/RewardSlots.h"

namespace kyv {
namespace {

constexpr Size kCardArea{253, 470};
// 253 + 20 = 273 from the middle of one card to the middle of the next.
constexpr float kCardPitch = DailyMissionView::kCardWidth + DailyMissionView::kCardGap;
constexpr float kAskedPitch = 200;
constexpr Size kPortraitClip{230, 240};
// The tooltip is kept in no field; `hideTooltip` finds it again by this tag.
constexpr int kTooltipTag = 1;
constexpr Color kLinkColor{225, 188, 103};
// In bytes, not characters: a common Chinese character takes three in UTF-8, so 42 of them fit.
constexpr std::size_t kLongestToast = 127;

bool underWay(const Mission& mission) { return MissionSystem::instance->getOngoingMissionById(mission.missionId); }

/// The sender's name as the letter is signed: that of the resident who stands on a loaded map.
std::string signatureOf(int npcId) {
    if (!MainGame::instance || !MainGame::instance->getNpcById(npcId)) {
        return "";
    }
    const auto found = Npc::npcTemplateMap.find(npcId);
    return found == Npc::npcTemplateMap.end() ? "" : found->second.name;
}

// Does nothing for an item that fails the codex check. The album is filled before it jumps, so
// that the page is looked for in a view that has its data.
void openInAlbum(int itemId) {
    CollectionSystem& collection = *CollectionSystem::instance;
    if (!collection.checkCollectionItemChildtype(itemId)) {
        return;
    }
    collection.codexLoaded = false;
    WSManager::instance->getCollectionData();
    const CollectionChildType page = collection.codexItems[itemId];
    if (auto* album = UIViewMgr::getInstance()->showView<MainCollectionView>(UINAME::MainCollection)) {
        album->initData();
        album->jumpCollectionFrame(page, itemId);
    }
}

}  // namespace

Ref<DailyNpcNode> DailyNpcNode::create() { return createNode<DailyNpcNode>("game/mailBox/dailyNpcItem.csb"); }

// Meant for a fresh card: the portrait is added to its holder and doesn't replace an earlier one.
// A finished mission shows the completed mark even if the mission system still lists it as
// ongoing.
void DailyNpcNode::setData(const Mission& mission) {
    setText("name", mission.title);
    setText("npcname", fmt::format("{}缄寄", Npc::getNpcNameById(mission.npcId)));
    Node& holder = widget<Node>("avatar");
    Sprite& portrait = holder.add<Sprite>(fmt::format("npc_avatar_{}", mission.npcId));
    portrait.setScale(0.4f);
    portrait.setPosition(holder.size().center());
    if (mission.finished) {
        setPicture("complete", "ui/mailBox/complete.png");
    } else if (underWay(mission)) {
        setPicture("complete", "ui/mailBox/going.png");
    } else {
        setShown("complete", false);
    }
}

Ref<DailyMissionView> DailyMissionView::create() {
    return createView<DailyMissionView>("game/mailBox/dailyMission.csb", {"plist/mialBox.plist"});
}

void DailyMissionView::initUI() {
    adaptiveMaskLayer("hidebg");
    widget<ui::ScrollView>("scroll");
    ui::Text& time = widget<ui::Text>("time");
    time.setTextColor(kBlack);
    time.setOutline(kWhite, 2);
}

void DailyMissionView::bindEvents() {
    onRelease("hidebg", [this] { close(); });
}

// Rebuilds the row from nothing, so it can be called again. With no missions the scroll area stays
// empty.
void DailyMissionView::initData() {
    ui::ScrollView& scroll = widget<ui::ScrollView>("scroll");
    scroll.removeAllChildren();
    const std::vector<Mission*> missions = MailBoxSystem::instance->getMissionList();
    const int count = static_cast<int>(missions.size());
    if (count == 0) {
        return;
    }
    const float row = kCardWidth * static_cast<float>(count) + kCardGap * static_cast<float>(count - 1);
    float start = 0;
    // Up to four cards are centred in the window: three take 3 * 253 + 2 * 20 = 799, and half of
    // the remaining width goes on the left. From five on, the row starts at 0 and the inner area
    // takes its width, 1345 for five, so that it can scroll.
    if (count < 5) {
        start = (scroll.size().width - row) / 2;
    } else {
        scroll.setInnerSize({row, scroll.innerSize().height});
    }
    const float top = scroll.innerSize().height;
    for (int index = 0; index < count; ++index) {
        // The middle of the card's top edge, which is where the touch area is anchored. Relative
        // to `start`, the first card is at 126.5 and the second at 399.5.
        const Vec2 place{start + kCardPitch * static_cast<float>(index) + kCardWidth / 2, top};
        const Ref<DailyNpcNode> card = DailyNpcNode::create();
        card->setPosition(place);
        card->setData(*missions[index]);
        scroll.addChild(card);

        // The touch area is a sibling of the card, not its child, so it keeps its full size while
        // the pressed card shrinks.
        ui::Layout& area = addAt<ui::Layout>(scroll, place, {0.5f, 1}, kCardArea);
        area.setName(fmt::format("commission{}", missions[index]->missionId));
        area.setTouchEnabled(true);
        // The handler belongs to the area, so it holds the card weakly and does nothing once the
        // card is gone. It keeps the mission's id rather than its pointer and looks the mission up
        // when the letter opens.
        area.setTouchHandler([card = Weak<DailyNpcNode>(card), missionId = missions[index]->missionId](
                                 ui::Widget&, const Touch& touch) {
            if (!card) {
                return;
            }
            if (touch.phase == TouchPhase::Began) {
                card->setScale(0.9f);
                return;
            }
            // Each phase but the first restores the size, so a touch that is cancelled doesn't
            // leave the card small. Only a touch that ends on the area goes on to open the letter.
            card->setScale(1.0f);
            if (touch.phase == TouchPhase::Ended) {
                auto* letter = UIViewMgr::getInstance()->showView<SingleDailyMissionView>(UINAME::SingleDailyMission);
                if (letter) {
                    // Has to come before `initData`, which returns at once without a mission and
                    // would leave the letter unfilled.
                    letter->mission = MissionSystem::instance->getMissionById(missionId);
                    letter->initData();
                }
            }
        });
    }
}

Ref<SingleDailyMissionView> SingleDailyMissionView::create() {
    return createView<SingleDailyMissionView>("game/mailBox/dailyTaskView.csb", {"plist/mialBox.plist"});
}

void SingleDailyMissionView::initUI() {
    adaptiveMaskLayer("hidebg");
    widget<ui::ScrollView>("rewardscroll");
    widget<Node>("reward");
}

void SingleDailyMissionView::bindEvents() {
    onRelease("hidebg", [this] { close(); });
    onRelease("frame", [this] { hideTooltip(); });
    onTap("btn", [this] { agree(); });
}

// The rewards have to be built before the state is shown, because a finished mission marks each
// cell in `rewardNodes_` as received.
void SingleDailyMissionView::initData() {
    if (!mission) {
        return;
    }
    showLetter();
    showAskedItems();
    showRewards();

    ui::Widget& frame = widget("frame");
    // Anchored by its lower right corner, 5 above the bottom of the frame. The portrait's point at
    // 70% of its height sits in the middle of this window, and whatever reaches beyond the window
    // is cut off.
    ui::Layout& clip = addAt<ui::Layout>(frame, {frame.size().width, 5}, {1, 0}, kPortraitClip);
    clip.setClipping(true);
    Sprite& portrait = clip.add<Sprite>(fmt::format("npc_{}", mission->npcId));
    portrait.setAnchor({0.5f, 0.7f});
    portrait.setPosition(kPortraitClip.center());

    // Reset on each fill, then cleared for a mission that is finished or under way. `agree` checks
    // this flag, so the grey button still takes taps but they do nothing.
    acceptable_ = true;
    if (mission->finished) {
        setText("btnT", "已完成");
        for (const Ref<RewardNode>& cell : rewardNodes_) {
            cell->receiveState();
        }
    } else if (underWay(*mission)) {
        setText("btnT", "已同意");
    }
    if (mission->finished || underWay(*mission)) {
        setPicture("btn", "ui/mailBox/greybtn.png");
        acceptable_ = false;
    }
}

void SingleDailyMissionView::showLetter() {
    // Without user info the greeting is the colon alone.
    const PublicUserInfo* self = FriendModel::getInstance()->getUsesrInfo();
    std::string letter = fmt::format("{}：", self ? self->username : "");
    letter += fmt::format("\n          {}", mission->description);
    // Right-aligned as "%75s" would: by its bytes.
    const std::string signature = signatureOf(mission->npcId);
    // The padding counts bytes: a name of three Chinese characters is 9 bytes and gets 66 spaces.
    // The `min` keeps the unsigned subtraction from wrapping round when a name is longer than 75
    // bytes. An absent sender leaves a line of spaces.
    letter += "\n" + std::string(75 - std::min<std::size_t>(signature.size(), 75), ' ') + signature;
    ui::Text& content = widget<ui::Text>("content");
    content.setBox({500, 400});
    content.setString(letter);
}

void SingleDailyMissionView::showAskedItems() {
    ui::Widget& asked = widget("requireBg");
    asked.removeAllChildren();
    const float middle = asked.size().height / 2;
    for (int index = 0; const MissionObjective& objective : mission->objectives) {
        // Each objective takes 200 across, with the amount 80 to the right of the icon's left
        // edge: the third has its icon at 400 and its amount at 480.
        const float x = kAskedPitch * static_cast<float>(index++);
        const Item* item = ItemProvider::instance->getTemplate(objective.data);
        // An item without a template still gets its place and its amount, with an empty picture
        // name.
        ui::Image& icon = addAt<ui::Image>(asked, {x, middle}, {0, 0.5f}, item ? item->frameName : "");
        icon.setScale(0.4f);
        icon.setName(fmt::format("asked{}", objective.data));
        onRelease(icon, [this, itemId = objective.data, &icon, &asked] {
            // The icon's position is in the space of `asked`, but the tooltip is placed in
            // `collectionNode`, so the point goes through world coordinates. It is read on
            // release, not when the icon is made.
            explain(itemId, widget<Node>("collectionNode").toLocal(asked.toWorld(icon.position())) + Vec2{0, 15});
        });
        ui::Text& amount =
            addAt<ui::Text>(asked, {x + 80, middle}, {0, 0.5f}, fmt::format("×{}", objective.shownAmount()));
        amount.setFontSize(24);
        amount.setTextColor(kBlack);
    }
}

void SingleDailyMissionView::showRewards() {
    ui::ScrollView& cells = widget<ui::ScrollView>("rewardscroll");
    cells.removeAllChildren();
    rewardNodes_.clear();
    const float top = cells.innerSize().height;
    int slot = 0;
    // Puts a cell in the next slot and records it in `rewardNodes_`. The reference stays good
    // after the local `Ref` ends, because that list holds the cell too.
    const auto addCell = [&]() -> RewardNode& {
        const Ref<RewardNode> cell = RewardNode::create();
        cell->setPosition({rewardSlots::kFirst + rewardSlots::kPitch * static_cast<float>(slot++), top});
        cells.addChild(cell);
        rewardNodes_.push_back(cell);
        return *cell;
    };
    // Has to follow the `addCell` of its currency directly, since it takes its place from the last
    // cell. The ids are negative, so the areas are named "currency1" for copper and "currency2"
    // for jade.
    const auto addCurrency = [&](int currencyId) {
        const Vec2 place = rewardNodes_.back()->position();
        ui::Layout& area = addAt<ui::Layout>(cells, place, {0.5f, 1}, rewardSlots::kArea);
        area.setName(fmt::format("currency{}", -currencyId));
        onRelease(area, [this, currencyId, place, &cells] {
            // Goes through the inner container, which moves when the player scrolls, so the
            // tooltip appears where the cell is seen now.
            explain(currencyId, widget<Node>("collectionNode").toLocal(cells.inner().toWorld(place)) + Vec2{-20, 15});
        });
    };
    // Copper comes first, then jade, then the items. A currency below 1 takes no slot, so the next
    // reward moves up.
    if (mission->rewardMoney >= 1) {
        addCell().setMoney(mission->rewardMoney);
        addCurrency(rewardSlots::kCopperId);
    }
    if (mission->rewardDiamond >= 1) {
        addCell().setDiamond(mission->rewardDiamond);
        addCurrency(rewardSlots::kJadeId);
    }
    for (const RewardItem& item : mission->rewardItems) {
        addCell().setReward(item.itemId, item.amount);
    }
    if (slot >= 5) {
        cells.setInnerSize({rewardSlots::widthFor(slot), top});
    }
}

// Chooses one of three ways to explain an item, and the order matters: an item in the first list
// never reaches the other two, even if it can't be navigated to and nothing opens. Currencies have
// negative ids, so they go straight to the tooltip.
void SingleDailyMissionView::explain(int itemId, Vec2 position) {
    if (itemId > 0 && contains(itemNavigateWoodList, itemId)) {
        if (CollectionSystem::instance->checkItemNavigatable(itemId)) {
            if (auto* view =
                    UIViewMgr::getInstance()->showView<CollectionItemNavigateView>(UINAME::CollectionItemNavigate)) {
                view->initData(itemId);
            }
        }
        return;
    }
    if (itemId > 0 && contains(collectionTagItemList, itemId) && decorationBuildingMap.contains(itemId)) {
        if (auto* view = UIViewMgr::getInstance()->showView<ItemIntroduceView>(UINAME::ItemIntroduce)) {
            view->setData(itemId);
        }
        return;
    }
    // Passing the current state makes this a toggle: while a tooltip is open, a tap on another
    // item closes it and opens none.
    createItemSourceNode(position.x, position.y, itemId, tooltipShown_);
}

void SingleDailyMissionView::hideTooltip() {
    if (Node* tooltip = widget<Node>("collectionNode").childByTag(kTooltipTag)) {
        tooltip->removeFromParent();
    }
    tooltipShown_ = false;
}

// With `shown` true it only closes the tooltip and ignores the other arguments. An unknown id
// still opens a frame, with an empty text.
void SingleDailyMissionView::createItemSourceNode(float x, float y, int itemId, bool shown) {
    if (shown) {
        return hideTooltip();
    }
    const bool inAlbum = itemId > 0 && contains(collectionTagItemList, itemId);
    std::string description;
    if (itemId < 0) {
        const auto common = commonSourceDes.find(itemId);
        description = common == commonSourceDes.end() ? "" : common->second;
    } else if (const Item* item = ItemProvider::instance->getTemplate(itemId)) {
        description = item->sourceDescription;
    }
    Node& layer = widget<Node>("collectionNode");
    // The album's frame has three quarters of its width to the left of the point, the plain one
    // starts at the point and runs to the right.
    ui::Image& frame =
        addAt<ui::Image>(layer, {x, y}, inAlbum ? Vec2{0.75f, 0} : Vec2{0, 0},
                         inAlbum ? "ui/collection/bigSourceDesFrame.png" : "ui/collection/sourceDesFrame.png");
    frame.setTag(kTooltipTag);
    const Size size = frame.size();
    ui::Text& text = addAt<ui::Text>(frame, size.center() + Vec2{3, 5}, kCenter, description);
    text.setFontSize(24);
    text.setBox({size.width - 30, size.height - 5});
    text.setAlignment(HAlign::Left, VAlign::Center);
    text.setTextColor(kBlack);
    text.setTag(1);
    // Made for each item but visible only for those in the album list.
    ui::Text& open = addAt<ui::Text>(frame, {size.width / 2, 27}, {0.5f, 0}, "打开图鉴");
    open.setFontSize(24);
    open.setTextColor(kLinkColor);
    open.setTag(2);
    open.setVisible(inAlbum);
    onReleaseOf(open, [itemId] { openInAlbum(itemId); });
    tooltipShown_ = true;
}

void SingleDailyMissionView::agree() {
    if (!acceptable_ || !mission) {
        return;
    }
    WSManager::instance->acceptMission(mission->missionId);
    MissionSystem::instance->forceMissionStart(mission->missionId);
    // The frame around the title takes 11 bytes, so a title of more than 116 bytes loses at least
    // its closing bracket.
    showToast(std::string(utf8::firstBytes(fmt::format("已接受[{}]", mission->title), kLongestToast)));
    // The cards took their state when they were built and would still show this mission as open,
    // so the list is hidden along with the letter.
    UIViewMgr::getInstance()->hideView(UINAME::SingleDailyMission, true);
    UIViewMgr::getInstance()->hideView(UINAME::DailyMission, true);
}

}  // namespace kyv
