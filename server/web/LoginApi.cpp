/*
 * Carries a phone login through three POSTs that share their state in `Logins`. A code is issued
 * and handed to the sender, the code is redeemed for a token, and the token then names the user
 * whose birthday is stored. A step whose input does not hold ends with an error status before it
 * changes the account.
 */
#include "server/web/LoginApi.h"

#include <algorithm>

#include "engine/io/Json.h"
#include "server/core/IdNumber.h"
#include "server/core/Logins.h"

namespace server {
namespace {

using engine::Json;

// Digits only, so that no phone can claim an account that was made by name.
bool isPhoneNumber(std::string_view text) {
    return !text.empty() && text.size() <= 15 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

HttpReply challenge(const Json& body, Logins& logins, const CodeSender& sendCode) {
    const std::string& phone = body["phoneNumber"].asString();
    if (!isPhoneNumber(phone)) {
        return {Status::BadRequest};
    }
    // The code leaves through `sendCode` alone; the reply has no body that could carry it.
    sendCode(phone, logins.issueCode(phone));
    return {Status::NoContent};
}

HttpReply logIn(const Json& body, Logins& logins) {
    const std::string& phone = body["phoneNumber"].asString();
    // Redeeming comes first, so a wrong code reaches neither `open` nor a token.
    if (!logins.redeemCode(phone, body["challengeCode"].asString())) {
        return {Status::Unauthorized};
    }
    return {Status::Ok, Json::object({{"token", logins.issueToken(logins.open(phone))}}).dump()};
}

HttpReply identify(const Json& body, Logins& logins) {
    const std::optional<int> userId = logins.userOf(body["token"].asString());
    if (!userId) {
        return {Status::Unauthorized};
    }
    const std::optional<int> birthday = idnumber::birthday(body["idNumber"].asString());
    // The name must not be empty but is not stored. A birthday still to come gives a negative age
    // and is refused.
    if (body["name"].asString().empty() || !birthday || idnumber::ageToday(*birthday) < 0) {
        return {Status::BadRequest};
    }
    logins.setBirthday(*userId, *birthday);
    return {Status::NoContent};
}

}  // namespace

HttpReply serveLoginApi(const HttpRequest& request, Logins& logins, const CodeSender& sendCode) {
    // The path must begin with `kApiPath`, since its five characters are cut off unchecked and
    // `substr` throws on a shorter path: "/api/login" leaves "login".
    const std::string operation = request.method == "POST" ? request.path.substr(kApiPath.size()) : "";
    const Json body = Json::parse(request.body);
    if (operation == "challengeCode") {
        return challenge(body, logins, sendCode);
    }
    if (operation == "login") {
        return logIn(body, logins);
    }
    return operation == "uploadIdInfo" ? identify(body, logins) : HttpReply{Status::NotFound};
}

}  // namespace server
