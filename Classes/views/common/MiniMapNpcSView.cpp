/*
 * Builds and removes the strip's entries by index. Each entry is an avatar, a plate and a name on
 * three separate layers, all tagged with the index, so that removal can find them again.
 */
#include "views/common/MiniMapNpcSView.h"

#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "engine/ui/Image.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"

namespace kyv {

void MiniMapNpcSView::addImageAtIndex(int index) {
    const std::vector<Npc*> npcs = MainGame::instance->getNpcList();
    // The cast turns a negative index into a huge one, so it fails the same test as one past the
    // end. An avatar already tagged with the index means that the entry is built.
    Npc* npc = static_cast<std::size_t>(index) < npcs.size() ? npcs[index] : nullptr;
    if (!npc || avatars_->childByTag(index)) {
        return;
    }
    const float top = topOf(index);

    ui::Image& avatar = addAt<ui::Image>(*avatars_, {8, top + 5}, {0, 1}, fmt::format("npc_avatar_{}", npc->getId()));
    avatar.setScale(0.7f);
    avatar.setTag(index);
    avatar.setSwallowsTouches(false);
    // Captures the id and not the `Npc` pointer, which could dangle by the time of the tap.
    onReleaseOf(avatar, [npcId = npc->npcId] { Player::instance->setCompassTarget(npcId); });

    ui::Image& plate = addAt<ui::Image>(*plates_, {10, top}, {0, 1}, "Minimap/npcBg.png");
    plate.setTag(index);

    PLabel& name = addLabel(*names_, Npc::getNpcNameById(npc->npcId), 26,
                            {plate.x() + plate.size().width / 2, top - plate.size().height + 12}, {0.5f, 1});
    name.enableOutline(kWhite, 2);
    name.setTag(index);
}

void MiniMapNpcSView::removeImageAtIndex(int index) {
    for (Node* layer : {avatars_, plates_, names_}) {
        layer->removeChildByTag(index);
    }
}

}  // namespace kyv
