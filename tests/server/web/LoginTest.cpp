/*
 * Takes an account through its logins against a local server: a phone gets a code, the code buys a
 * token, the token logs a socket in, and an identity turns that login's 0142 ERROR into OK. The
 * fixture's helpers wrap the HTTP steps in that order and hand back a code, a token or a bare
 * status. Codes grow stale by moving the engine's clock, not by waiting. The last test checks
 * identity numbers without a server.
 */
#include "engine/core/Clock.h"
#include "server/core/Disk.h"
#include "server/core/IdNumber.h"
#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using testing::_;
using testing::ElementsAre;
using testing::MatchesRegex;
using testing::StartsWith;

class LoginTest : public ServerTest {
protected:
    static constexpr const char* kPhone = "13800000001";

    engine::net::HttpResponse post(const std::string& operation, const Json& body) {
        return fetch({.url = setting("postserver") + operation, .method = "POST", .body = body.dump()});
    }
    std::string askForCode(const char* phone = kPhone) {
        post("challengeCode", Json::object({{"phoneNumber", phone}}));
        return local->lastLoginCode(phone);
    }
    /// Empty when the code is refused.
    std::string tokenFor(const std::string& code, const char* phone = kPhone) {
        const Json body = Json::object({{"phoneNumber", phone}, {"challengeCode", code}});
        return Json::parse(post("login", body).body)["token"].asString();
    }
    int identify(const std::string& token, const std::string& number) {
        return post("uploadIdInfo", Json::object({{"token", token}, {"name", "小禾"}, {"idNumber", number}})).status;
    }
};

TEST_F(LoginTest, ACodeWorksOnceForItsPhoneWhileItIsFresh) {
    std::string code = askForCode();
    // A try with the wrong phone is refused but does not spend the code, as the next line still
    // gets a token.
    EXPECT_EQ(tokenFor(code, "13800000002"), "");
    EXPECT_NE(tokenFor(code), "");
    EXPECT_EQ(tokenFor(code), "") << "used";

    code = askForCode();
    engine::Clock::advance(11min);
    EXPECT_EQ(tokenFor(code), "") << "stale";

    code = askForCode();
    // Five wrong guesses spend the code, so the right one fails afterwards although it is fresh
    // and unused.
    for (int guess = 0; guess < 5; ++guess) {
        EXPECT_EQ(tokenFor("x"), "");
    }
    EXPECT_EQ(tokenFor(code), "") << "guessed at";
    EXPECT_EQ(askForCode(kAccount), "") << "an account made by name is no phone's";
}

TEST_F(LoginTest, ANewAccountPlaysOnlyAfterItsIdentityAndNoSecretIsKept) {
    const std::string token = tokenFor(askForCode());
    Socket socket = connect();
    socket.send("1000 " + token);
    socket.send("0072 1");
    // An answer to the 0072 above would arrive ahead of this login's -1, so the three messages
    // below also show that it got none.
    socket.send("1000 x" + token);
    EXPECT_THAT(socket.receive(3), ElementsAre(MatchesRegex("1000 [0-9]+,10001,[0-9]+"), "0142 ERROR", "1000 -1"));

    // Digits 7 to 14 are the birthday, here 6 January 2010. The numbers refused with 400 have a
    // wrong last character, 30 February, and a birthday in 2030, which the test's clock has not
    // reached.
    const std::string minor = idnumber::completed("99010120100106000");
    EXPECT_EQ(identify("x" + token, minor), 401);
    EXPECT_EQ(identify(token, minor.substr(0, 17) + (minor.back() == '0' ? '1' : '0')), 400);
    EXPECT_EQ(identify(token, idnumber::completed("99010120100230000")), 400);
    EXPECT_EQ(identify(token, idnumber::completed("99010120300101000")), 400);
    EXPECT_EQ(identify(token, minor), 204);
    EXPECT_EQ(identify(token, local->madeUpIdentity().number), 204);

    socket.send("1000 " + token);
    socket.send("0072 2");
    EXPECT_THAT(socket.receive(3), ElementsAre(testing::EndsWith(",15"), "0142 OK", "0072 2"))
        << "the first identity counts, and its sixteenth birthday is tomorrow";

    // Without its space the token runs straight on from the 1000, and must stay out of the log
    // even so.
    socket.send("1000" + token);
    socket.send("0072 3");
    socket.receive(1);
    for (const auto& file : std::filesystem::directory_iterator(savesFolder())) {
        const std::string bytes = readFile(file).value();
        EXPECT_EQ(bytes.find(token), std::string::npos);
        EXPECT_EQ(bytes.find(minor), std::string::npos);
    }
    EXPECT_EQ(logCount(token), 0);
}

TEST_F(LoginTest, ASecondLoginEndsTheFirstAndLeavesOtherAccountsAlone) {
    const auto logIn = [&](Socket& socket, const char* account) {
        socket.send("1000 " + local->tokenFor(account));
        EXPECT_THAT(socket.receive(2), ElementsAre(_, "0142 OK"));
    };
    Socket first = connect();
    Socket other = connect();
    Socket second = connect();
    logIn(first, kAccount);
    logIn(other, "neighbour");
    logIn(second, kAccount);
    // Told why, so that it does not log in again. What it says after that ends its connection unheard.
    EXPECT_THAT(first.receive(2), ElementsAre(StartsWith("0227 "), "1024 "));
    first.send("0072 1");
    EXPECT_TRUE(waitInRealTime([&] { return first.isClosed(); }));
    other.send("0072 1");
    EXPECT_THAT(other.receive(1), ElementsAre("0072 1"));
    EXPECT_EQ(local->traffic().sockets, 2);
}

TEST(IdNumber, CheckCharacterAndBirthday) {
    // 9*7 + 9*9 + 1*5 + 1*4 + 1*2 + 9*1 + 9*6 + 1*9 + 1*5 = 232, which leaves 1 by 11; the last digit weighs 2.
    EXPECT_EQ(idnumber::completed("99010119900101000"), "990101199001010000");
    // Here the sum is 232 + 6*2 = 244, which leaves 2 by 11, and 2 is written as X.
    EXPECT_EQ(idnumber::completed("99010119900101006"), "99010119900101006X");
    EXPECT_EQ(idnumber::birthday("99010119900101006X"), 19900101);
    // The 15-digit form has a two-digit year, read as 19xx, and no check character; 1988 was a
    // leap year.
    EXPECT_EQ(idnumber::birthday("990101880229001"), 19880229);
    // In turn: empty, a small x, 29 February 1989, 16 characters, and an X in the short form,
    // which takes digits only.
    for (const char* bad : {"", "99010119900101006x", "990101890229001", "9901011990010100", "99010188022900X"}) {
        EXPECT_EQ(idnumber::birthday(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace server
