// What a tap on a piece or a picture of a `RichLabel` opens: the album's card of a collected item, or the compass
// towards an NPC.

#include "actors/player/Player.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/labels/RichLabel.h"
#include "foundation/ui/UIViewMgr.h"
#include "views/album/ItemIntroduceView.h"

namespace kyv {

void RichLabel::introduce(int picturedItemId, int itemId) {
    if (!contains(collectionTagItemList, picturedItemId)) {
        return;
    }
    if (auto* view = UIViewMgr::getInstance()->showView<ItemIntroduceView>(UINAME::ItemIntroduce)) {
        view->setData(itemId);
    }
}

void RichLabel::perform(const Fields& action, int image) {
    if (action.size() < 2) {
        return;
    }
    if (action[0] == "showPanel") {
        introduce(image, action.intAt(1));
    } else if (action[0] == "move" && Player::instance) {
        Player::instance->setCompassTarget(action.intAt(1));
        UIViewMgr::getInstance()->hideView(UINAME::NewTask);
    }
}

}  // namespace kyv
