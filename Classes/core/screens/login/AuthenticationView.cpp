/*
 * Runs the real-name form. The OK picture leads to authenticate, which wants the agreement ticked,
 * tests the number with checkIdNumber and only then hands name and number to MainGame. That test
 * is local and looks at the number's form alone. Going back closes the form and shows the phone
 * login.
 */
#include "core/screens/login/AuthenticationView.h"

#include <chrono>

#include "core/MainGame.h"
#include "core/screens/login/AntiAddictionView.h"
#include "core/screens/login/LoginAgreementView.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/ui/TextField.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"

namespace kyv {
namespace {

constexpr std::size_t kOldLength = 15;
constexpr std::size_t kCheckedDigits = 17;
constexpr std::size_t kRegionLength = 6;

bool isBirthDate(int year, int month, int day) {
    // The final ok() rejects days that a month lacks: 29 February passes for 2024 but not for
    // 2023.
    return year >= 1900 && year <= 2030 && month >= 1 && day >= 1 && (std::chrono::year(year) / month / day).ok();
}

// Reads and parses the region list on each call, so checkIdNumber asks it only after the cheaper
// date test has passed.
bool isListedRegion(std::string_view number) {
    const Json areas = Json::parse(files::read("areas.json").value_or(""));
    return std::ranges::any_of(
        areas.items(), [&](const Json& area) { return area["code"].asString() == number.substr(0, kRegionLength); });
}

}  // namespace

Ref<AuthenticationView> AuthenticationView::create() {
    return createView<AuthenticationView>("game/authentication/AuthenticationView.csb", {"plist/mineView.plist"});
}

void AuthenticationView::initUI() { adaptiveMaskLayer("layout_bg"); }

void AuthenticationView::bindEvents() {
    onTap("Image_tips", AntiAddictionView::showRules);
    onTap("Image_ok", [this] { authenticate(); });
    onTap("Image_back", [this] {
        close();
        UIViewMgr::getInstance()->showView(UINAME::LoginPhone);
    });
    onRelease("Panel_xieyi", [] { LoginAgreementView::show(userAgreement); });
    onTap("Image_select", [this] {
        agreed_ = !agreed_;
        setShown("Image_gou", agreed_);
    });
}

void AuthenticationView::authenticate() {
    if (!agreed_) {
        return showToast("请勾选协议！");
    }
    const std::string number = widget<ui::TextField>("TextField_id").string();
    if (!checkIdNumber(number)) {
        return showToast("无效身份证号！", kToastRed);
    }
    MainGame::instance->enterIdInfo(widget<ui::TextField>("TextField_name").string(), number);
}

// Takes digits only; a shorter input is summed as far as it goes. Seventeen ones add up to the sum
// of the weights, 100, and 100 % 11 = 1 picks '0' from the table.
char AuthenticationView::getChecksum(std::string_view number) {
    static constexpr int kWeights[kCheckedDigits] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    unsigned sum = 0;
    for (std::size_t i = 0; i < std::min(kCheckedDigits, number.size()); ++i) {
        sum += (number[i] - '0') * kWeights[i];
    }
    return "10X98765432"[sum % 11];
}

bool AuthenticationView::checkIdNumber(const std::string& number) {
    const auto field = [&](std::size_t at, std::size_t length) { return leadingInt(number.substr(at, length)); };
    // The old form has a two-digit year and no check character: 850314 from index 6 on is read as
    // 14 March 1985.
    if (number.size() == kOldLength) {
        return isBirthDate(1900 + field(6, 2), field(8, 2), field(10, 2)) && isListedRegion(number);
    }
    // With 18 digits the search finds nothing and returns npos, which also passes this comparison.
    // Otherwise the first non-digit may stand only in the last place, where the checksum then
    // accepts nothing but a capital X.
    return number.size() == kCheckedDigits + 1 && number.find_first_not_of("0123456789") >= kCheckedDigits &&
           isBirthDate(field(6, 4), field(10, 2), field(12, 2)) && isListedRegion(number) &&
           number.back() == getChecksum(number);
}

}  // namespace kyv
