/*
 * Gives the journal's `showAllMission` its body, a single `NOT_BUILT` marker for "townsfolk".
 */
#include "views/guides/NewTaskView.h"

namespace kyv {

void NewTaskView::showAllMission(int, Mission*) { NOT_BUILT("townsfolk"); }

}  // namespace kyv
