// What the HUD says about gains: the banner for an item that is new to the codex, and the feed.

#include "foundation/Tables.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/collection/CollectionSystem.h"
#include "views/album/MainCollectionView.h"
#include "views/guides/GuideSystemController.h"
#include "views/hud/MainNewItemNode.h"
#include "views/hud/MainView.h"

namespace kyv {
namespace {

// Shows two queues kept by CollectionSystem. Items new to the codex appear one at a time as a
// banner: createNewItemNode() calls itself when a banner is done, until the queue is empty. The
// front item stays queued while its banner is up, which is how openNewItemInAlbum() knows what was
// tapped. creatObtainList() instead empties its queue at once into lines that fade out by
// themselves, with a line's tag marking its slot as taken.
constexpr int kTouchAreaTag = 1;
constexpr int kBannerTag = 2;
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kFirstLine{0, -20};
constexpr float kLinePitch = 35;
constexpr int kFirstCrop = 10001;
constexpr int kFirstCropGuide = 6;

// Plain items have ids from 0 up. Among the negative ids only kMoneyGain has a picture of its own;
// the others share the last one.
std::string iconOfGain(int id) {
    return id >= 0                              ? fmt::format("item_{}", id)
           : id == CollectionSystem::kMoneyGain ? "iap_2"
                                                : "task/ui_task_reward_exp.png";
}

std::string textOfGain(ItemAmount gain) {
    // Card ids count down from kFirstCardGain, so kFirstCardGain - 7 means card 7. If that card is
    // not found, the line falls back to the bare amount.
    const CharacterCard* card = gain.itemId <= CollectionSystem::kFirstCardGain
                                    ? CharacterSystem::instance->getById(CollectionSystem::kFirstCardGain - gain.itemId)
                                    : nullptr;
    return card ? fmt::format("{}获得×{}", card->name, gain.amount) : fmt::format("×{}", gain.amount);
}

Node& addFeedLine(Node& feed, int slot, ItemAmount gain) {
    // Slots run downwards: slot 2 lies at y -20 - 70 = -90.
    ui::Layout& line = addAt<ui::Layout>(feed, kFirstLine - Vec2{0, kLinePitch * slot}, kTopLeft, Size{220, 30});
    line.setBackgroundColor(kBlack.withAlpha(76));
    // creatObtainList() looks for this tag to learn whether the slot is free.
    line.setTag(slot);
    addAt<ui::Image>(line, {20, 15}, kCenter, iconOfGain(gain.itemId)).setScale(0.3f);
    PLabel& text = addLabel(line, textOfGain(gain), 22, {40, 15}, kLeftMiddle);
    text.setTextColor({214, 204, 186});
    text.enableOutline(kBlack, 2);
    return line;
}

}  // namespace

// May be called at any time: while a banner is up, a further call leaves it alone, and the queue
// is taken up again when it ends.
void MainView::createNewItemNode() {
    Node& holder = widget<Node>("newItemNode");
    const std::deque<int>& queue = CollectionSystem::instance->newItemQueue;
    if (queue.empty()) {
        return holder.removeChildByTag(kTouchAreaTag);
    }
    // The touch area outlives the single banners and goes when the queue is found empty, so it is
    // built once per series.
    if (!holder.childByTag(kTouchAreaTag)) {
        ui::Layout& area = addAt<ui::Layout>(holder, kFirstLine, kTopLeft, Size{430, 140});
        area.setTag(kTouchAreaTag);
        onRelease(area, [this] { openNewItemInAlbum(); });
    }
    if (holder.childByTag(kBannerTag)) {
        return;
    }

    const Ref<MainNewItemNode> banner = MainNewItemNode::create();
    banner->setData(queue.front());
    banner->setPosition(kFirstLine);
    banner->setTag(kBannerTag);
    banner->setOpacity(0);
    holder.addChild(banner);
    const auto showNext = [this, &holder] {
        // The item is dropped only now, after its banner. The queue is tested again because it may
        // have been emptied during the three seconds of the display.
        if (std::deque<int>& waiting = CollectionSystem::instance->newItemQueue; !waiting.empty()) {
            waiting.pop_front();
        }
        // Must come before the call below, which would otherwise find the old banner and return,
        // ending the series.
        holder.removeChildByTag(kBannerTag);
        createNewItemNode();
    };
    banner->runAction(act::sequence({act::fadeIn(1), act::delay(2), act::call(showNext)}));
    if (queue.front() == kFirstCrop) {
        GuideSystemController::getInstance()->guideChecker(kFirstCropGuide);
    }
}

void MainView::openNewItemInAlbum() {
    CollectionSystem& codex = *CollectionSystem::instance;
    // A tap does nothing when no item is waiting or the codex has no child type for it.
    if (codex.newItemQueue.empty() || !codex.checkCollectionItemChildtype(codex.newItemQueue.front())) {
        return;
    }
    // Copied, because the queue may move on while the album is being opened.
    const int itemId = codex.newItemQueue.front();
    // Cleared before the request goes out, so the data held so far no longer counts as loaded.
    codex.codexLoaded = false;
    WSManager::instance->getCollectionData();
    if (auto* album = UIViewMgr::getInstance()->showView<MainCollectionView>(UINAME::MainCollection)) {
        album->initData();
        album->jumpCollectionFrame(valueOr(codex.codexItems, itemId), itemId);
    }
}

void MainView::creatObtainList() {
    CollectionSystem& codex = *CollectionSystem::instance;
    Node& feed = widget<Node>("obtainNode");
    // Lines that start at the top stay where they are. Those that queue below older ones move up as they go.
    const bool fromTop = !feed.childByTag(0);
    // Chosen once for the whole batch. Both forms take 3 seconds before the fade; the second
    // spends the last half second rising by exactly one line.
    const Action stay = fromTop ? act::delay(3) : act::sequence({act::delay(2.5f), act::moveBy(0.5f, {0, kLinePitch})});
    // Taken slots are passed over without using up a gain. With slots 0 and 1 busy, two gains go
    // to slots 2 and 3.
    for (int slot = 0; !codex.obtainQueue.empty(); ++slot) {
        if (!feed.childByTag(slot)) {
            addFeedLine(feed, slot, codex.obtainQueue.front())
                .runAction(act::sequence({stay, act::fadeOut(0.2f), act::removeSelf()}));
            // Only after the line has been built from the front entry; this is also what brings
            // the loop to its end.
            codex.popObtainQueue();
        }
    }
}

}  // namespace kyv
