/*
 * Shows how far an NPC's friendship has come by marking the reached slots of a fixed row of
 * stages. The view is created first and then given its NPC through initData, which fills the slots
 * or closes the view when there is no such NPC.
 */
#include "views/townsfolk/FriendShowView.h"

#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"

namespace kyv {
namespace {

constexpr Vec2 kTitleAt{110, 43};
constexpr float kTitleSize = 30;
constexpr Vec2 kNumberAt{53, 18};
constexpr float kNumberSize = 24;

}  // namespace

Ref<FriendShowView> FriendShowView::create() {
    return createView<FriendShowView>("game/scene/FriendShowView.csb", {"plist/newTalkToNpc.plist"});
}

void FriendShowView::initUI() { adaptiveMaskLayer("hidebg"); }

void FriendShowView::bindEvents() {
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::FriendShow); });
}

void FriendShowView::initData(int npcId) {
    // Id 0 closes the view silently; another id that finds no NPC is logged first.
    const Npc* npc = npcId != 0 ? MainGame::instance->getNpcById(npcId) : nullptr;
    if (!npc) {
        if (npcId != 0) {
            log::warning("the friendship show of NPC {}, which is not here", npcId);
        }
        return UIViewMgr::getInstance()->hideView(UINAME::FriendShow);
    }
    const NpcTemplate* entry = npc->getTemplate();
    // Whole stages only, capped at the last: favour 250 reaches stage 2, and 730 stays at 5. Below
    // 100 no slot is marked.
    const int reached = npc->favor >= kStages * kStagePoints ? kStages : npc->favor / kStagePoints;
    for (int stage = 1; stage <= kStages; ++stage) {
        const int points = stage * kStagePoints;
        // The layout names its slots by points, bg_100 to bg_500.
        auto& slot = widget<ui::Image>(fmt::format("bg_{}", points));
        if (stage <= reached) {
            slot.setPicture("ui/newTalktoNpc/friend_yes.png");
            auto& play = widget<ui::Image>(fmt::format("play_{}", points));
            play.setPicture("ui/newTalktoNpc/bofang.png");
            play.setTouchEnabled(true);
        }
        const auto index = static_cast<std::size_t>(stage - 1);
        // Titles count from 0, so stage 3 takes index 2. A missing template or a short list gives
        // an empty title, and the number is still drawn.
        const bool titled = entry && index < entry->npcFavorabilityName.size();
        addLabel(slot, titled ? entry->npcFavorabilityName[index] : std::string(), kTitleSize, kTitleAt, kLeftMiddle);
        addLabel(slot, std::to_string(points), kNumberSize, kNumberAt).enableOutline(kWhite, 2);
    }
}

}  // namespace kyv
