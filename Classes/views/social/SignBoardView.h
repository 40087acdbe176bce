#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Sign;

/// Edits a sign's text. Main thread.
class SignBoardView : public BaseView {
public:
    void getSign(Sign* sign);
};

}  // namespace kyv
