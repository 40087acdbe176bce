#include "views/mines/MineCommonView.h"

namespace kyv {

void MineCommonView::setTitle(const std::string&) { NOT_BUILT("mines"); }

void MineCommonView::setContent(const std::string&, const std::string&, int, bool) { NOT_BUILT("mines"); }

}  // namespace kyv
