#pragma once

#include <string>

#include "foundation/ui/UIViewMgr.h"
#include "views/mines/MineCommonView.h"

namespace kyv {

/// Opens the notice in which the mines explain their puzzles.
inline void showMineNotice(const std::string& text) {
    if (auto* view = UIViewMgr::getInstance()->showView<MineCommonView>(UINAME::MineCommon)) {
        view->setTitle("注意");
        view->setContent(text, "好的", 1, true);
        view->setContentFontSize(30);
    }
}

}  // namespace kyv
