#include "views/social/PartyFrameView.h"

namespace kyv {

void PartyFrameView::timeToIndex(std::int64_t, int&, int&) { NOT_BUILT("social"); }

}  // namespace kyv
