#pragma once

#include <string>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// A notice with a title. Main thread.
class MineCommonView : public BaseView {
public:
    void setTitle(const std::string& title);
    /// `buttonMode` 1 shows one button with `buttonCaption`.
    void setContent(const std::string& text, const std::string& buttonCaption, int buttonMode, bool alignLeft);
    /// The size is fixed.
    void setContentFontSize(int) {}
};

}  // namespace kyv
