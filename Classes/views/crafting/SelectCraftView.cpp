#include "views/crafting/SelectCraftView.h"

namespace kyv {

SelectCraftView::~SelectCraftView() = default;

void SelectCraftView::initUI() { NOT_BUILT("crafting"); }

void SelectCraftView::bindEvents() { NOT_BUILT("crafting"); }

}  // namespace kyv
