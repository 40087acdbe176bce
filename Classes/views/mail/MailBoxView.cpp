/*
 * Shows a tab for each entry the mailbox system reports and, on release, opens the entry's screen
 * and hides the mailbox. Entries, captions and icons are matched by position alone, so the
 * storehouse's caption and icon have to be put in or taken out before the tabs are laid out.
 * `refresh` keeps that order each time the update event arrives.
 */
#include "views/mail/MailBoxView.h"

#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/social/MailModel.h"
#include "systems/trade/DispatchCenterModel.h"
#include "views/mail/DailyMissionView.h"
#include "views/mail/NewArrivalView.h"
#include "views/trade/DispatchCenterView.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

// Has to equal the second entry of `kCaptions`: the storehouse's tab is recognised by comparing
// this text.
constexpr std::string_view kStorehouseCaption = "货栈任务";
constexpr std::string_view kStorehouseIcon = "ui/mailBox/dispatchCenter.png";
constexpr int kTabsPerRow = 4;
constexpr Vec2 kFirstTab{5, 35};
constexpr Size kTabPitch{135, 142};
constexpr Size kTabArea{90, 72};

// Runs parallel to `kIcons`. Both include the storehouse, so a new view starts with it until
// `checkDispatherCenter` has run.
const std::vector<std::string> kCaptions{"安居任务", "货栈任务", "新品上新", "系统消息", "zev消息", "zev回收"};
const std::vector<std::string> kIcons{"ui/mailBox/dailyMIssion.png",    "ui/mailBox/dispatchCenter.png",
                                      "ui/mailBox/newItem.png",         "ui/mailBox/systemMailbox.png",
                                      "ui/mailBox/teamInfromation.png", "ui/mailBox/teamRecycle.png"};

}  // namespace

Ref<IconNode> IconNode::create() { return createNode<IconNode>("game/mailBox/iconNode.csb"); }

// A state outside 0 to 2 changes the icon and caption but leaves both marks as they were.
void IconNode::setData(std::string_view icon, std::string_view caption, int state, int count) {
    setPicture("icon", icon);
    setText("iconname", caption);
    if (state == 0 || state == 1) {
        setShown("warning", state == 1);
        setShown("number", false);
    } else if (state == 2) {
        setShown("warning", false);
        setShown("number", true);
        setText("amount", std::to_string(count));
    }
}

Ref<MailBoxView> MailBoxView::create() {
    return createView<MailBoxView>("game/mailBox/mailBoxView.csb", {"plist/mialBox.plist"});
}

void MailBoxView::initUI() {
    adaptiveMaskLayer("hidebg");
    captions_ = kCaptions;
    icons_ = kIcons;
    widget<Node>("frame");
    widget<Node>("item");
}

void MailBoxView::bindEvents() {
    onRelease("hidebg", [this] { close(); });
    addEvent(GameCustomEvent::UPDATE_MAILBOX_VIEW, [this] { refresh(); });
}

// The captions are corrected first, because `initData` picks them by index; a storehouse entry too
// many or too few would shift the captions after it.
void MailBoxView::refresh() {
    MailBoxSystem::instance->anythingNew = false;
    checkDispatherCenter();
    initData();
}

bool MailBoxView::checkDispatherCenter() {
    const bool owned = MailBoxSystem::instance->isDispathCenter();
    if (owned) {
        addDispathCenter();
    } else {
        eraseDispathCenter();
    }
    return owned;
}

void MailBoxView::addDispathCenter() {
    // The check makes repeated calls harmless. Captions and icons change together, or each later
    // tab would get its neighbour's picture.
    if (captions_.size() < 2 || captions_[1] != kStorehouseCaption) {
        captions_.insert(captions_.begin() + 1, std::string(kStorehouseCaption));
        icons_.insert(icons_.begin() + 1, std::string(kStorehouseIcon));
    }
}

void MailBoxView::eraseDispathCenter() {
    if (captions_.size() >= 2 && captions_[1] == kStorehouseCaption) {
        captions_.erase(captions_.begin() + 1);
        icons_.erase(icons_.begin() + 1);
    }
}

void MailBoxView::initData() {
    Node& tabs = widget<Node>("item");
    tabs.removeAllChildren();
    const std::vector<IconAndNumber> entries = MailBoxSystem::instance->getTypeList();
    const float depth = widget<Node>("frame").z() - 1;
    // Stops at the shorter list, so an entry without a caption gets no tab.
    for (int index = 0; index < std::ssize(entries) && index < std::ssize(captions_); ++index) {
        const IconAndNumber& entry = entries[index];
        // Four tabs to a row, the rows going down: index 5 is column 1 of row 1, at x = 5 + 135 =
        // 140 and y = 35 - 142 = -107.
        const Vec2 place{kFirstTab.x + kTabPitch.width * static_cast<float>(index % kTabsPerRow),
                         kFirstTab.y - kTabPitch.height * static_cast<float>(index / kTabsPerRow)};
        const Ref<IconNode> tab = IconNode::create();
        tab->setData(icons_[index], captions_[index], static_cast<int>(entry.state), entry.number);
        tab->setZ(depth);
        tab->setPosition(place);
        tabs.addChild(tab);
        ui::Layout& area = addAt<ui::Layout>(tabs, place, {0.5f, 1}, kTabArea);
        area.setName(captions_[index]);
        // Copies the view's id, since `entries` is gone by the time the area is released.
        onRelease(area, [this, view = entry.view] { open(view); });
    }
}

// Whatever the case, the mailbox is hidden at the end, even for an id that opens nothing. Where a
// screen needs data from the server, the request goes out before the screen is shown.
void MailBoxView::open(UINAME id) {
    UIViewMgr& views = *UIViewMgr::getInstance();
    MailBoxSystem& mailbox = *MailBoxSystem::instance;
    switch (id) {
        case UINAME::NewMail:
            MailModel::getInstance()->reqGetMailList();
            views.showView(UINAME::NewMail);
            break;
        case UINAME::DispatchCenter:
            // Without a board there is nothing to ask for or show. A board that is on no map sends
            // map id 0.
            if (Building* board = mailbox.dispatchCenter.get()) {
                const GameMap* map = board->parentMap.get();
                DispatchCenterModel::getInstance()->reqGetDispatchList(board->getId(), map ? map->mapId : 0);
                if (auto* orders = views.showView<DispatchCenterView>(UINAME::DispatchCenter)) {
                    orders->getData(board, board->buildingId);
                }
            }
            break;
        case UINAME::TeamRecycle:
            WSManager::instance->getRecycleList();
            views.showView(UINAME::TeamRecycle);
            mailbox.setRecycleItem(false);
            break;
        case UINAME::TeamInformation:
            WSManager::instance->GetTeamLog();
            views.showView(UINAME::TeamInformation);
            mailbox.setTeamInformation(false);
            break;
        case UINAME::DailyMission:
            if (auto* commissions = views.showView<DailyMissionView>(UINAME::DailyMission)) {
                commissions->initData();
            }
            // Cleared whether or not the view could be shown, as it stands outside the check.
            mailbox.setDailyMission(false);
            break;
        case UINAME::NewArrival:
            if (auto* arrivals = views.showView<NewArrivalView>(UINAME::NewArrival)) {
                arrivals->initData();
            }
            mailbox.setNewArrival(false);
            if (CollectionSystem::instance->checkNewArrival()) {
                CollectionSystem::instance->setNewArrival(1);
            }
            break;
        default: break;
    }
    views.hideView(UINAME::MailBox, true);
}

}  // namespace kyv
