#include "views/townsfolk/NewTalkToNpcView.h"

namespace kyv {

void NewTalkToNpcView::startTalkToNpc(int) { NOT_BUILT("townsfolk"); }

void NewTalkToNpcView::loadScript(int) { NOT_BUILT("townsfolk"); }

void NewTalkToNpcView::startTalkToNpcAfterGift(int, int) { NOT_BUILT("townsfolk"); }

bool NewTalkToNpcView::isListedOngoing(int) const {
    NOT_BUILT("townsfolk");
    return true;
}

}  // namespace kyv
