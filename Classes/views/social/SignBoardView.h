#pragma once

#include <string>

#include "foundation/ui/BaseView.h"

namespace kyv {

class Sign;

/// Writes a sign's text (view 58): what is typed is cut to the sign's limit, previewed and sent; the sign shows what
/// the server answers. Main thread.
class SignBoardView : public BaseView {
public:
    static Ref<SignBoardView> create();
    ~SignBoardView() override;

    void getSign(Sign* sign);
    void sure();

    /// The text without control characters, cut to `limit` characters.
    static std::string signText(std::string_view typed, int limit);

protected:
    void initUI() override;
    void bindEvents() override;

private:
    std::string content_;
    int characterLimit_ = 0;
    Weak<Sign> sign_;
};

}  // namespace kyv
