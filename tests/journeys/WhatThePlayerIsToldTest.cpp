// What the game says when the connection or the login goes wrong for a reason that the player should know.

#include <sqlite3.h>

#include "net/WSManager.h"
#include "tests/support/game/Journey.h"

namespace kyv {
namespace {

TEST_F(Journey, TheRetryPromptSaysWhenTheAccountPlaysElsewhere) {
    enterFarm();
    // As the server tells a game whose account has logged in on another connection.
    WSManager::instance->receive("1024 ");
    waitForState(BootState::WaitForRetry);
    EXPECT_EQ(textOf("text_word"), "该账号已在别处登录，是否在这里重新登录？");
    snapshot("elsewhere");
    tap("btn_yes");
    waitUntilLoaded();

    // A connection lost for any other reason is asked about as before.
    stopServer();
    waitForState(BootState::WaitForRetry);
    EXPECT_EQ(textOf("text_word"), "连接失败，是否重试？");
    startServer();
    tap("btn_yes");
    waitUntilLoaded();
}

TEST_F(Journey, SavesThatCannotBeReadAreSaidToBeKeptByTheServer) {
    enterFarm();
    stopServer();
    sqlite3* saves = nullptr;
    ASSERT_EQ(sqlite3_open(serverSaves().c_str(), &saves), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(saves, R"(UPDATE sections SET state = '{"broken' WHERE name = 'backpack')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(saves);
    expectLog("is refused: the saved section backpack is damaged");
    expectProblem("is refused: the saved section backpack is damaged");
    startServer();

    waitForState(BootState::WaitForLogin);
    runFor(1);
    EXPECT_TRUE(isOpen(UINAME::LoginPhone));
    ASSERT_TRUE(isOpen(UINAME::CommomPop)) << "the login opens with no word of why";
    EXPECT_EQ(textOf("text_word"), "存档暂时无法读取，服务器会原样保留它，请稍后再登录。");
    EXPECT_FALSE(isShowing("btn_no"));
    snapshot("saves");
    tap("btn_yes");
    EXPECT_FALSE(isOpen(UINAME::CommomPop));
    EXPECT_TRUE(isOpen(UINAME::LoginPhone));
}

}  // namespace
}  // namespace kyv
