/*
 * Runs a Lua script inside the game: it listens for a server answer, opens a view from it and
 * leads on to a native view. Resetting the game must then end both the session value that scripts
 * see and the script's listener.
 */
#include "tests/support/Scripts.h"

#include "tests/support/game/Journey.h"

namespace kyv {
namespace {

using test::evaluate;

TEST_F(Journey, Scripts) {
    enterFarm();
    EXPECT_EQ(evaluate("gLuaGlobal.Session.userId"), std::to_string(game().userId));

    provideFile("sowing.lua", R"(
        local GET_SEED_COUNT = 103
        local net, views = gLuaGlobal.NetMgr, gLuaGlobal.UIViewMgr
        local stop
        stop = net:on(GET_SEED_COUNT, function(count)
            stop()
            local view, id = views:open("game/scene/CommonPopView.csb")
            view:getUIChildByName("text_word"):setString("播种" .. count .. "次")
            view:getUIChildByName("btn_yes"):onTap(function()
                views:close(id)
                views:show(settingsView)
            end)
        end)
        net:send(GET_SEED_COUNT))");
    // A value that the answer must overwrite: the 0 checked below shows that the native handler
    // ran beside the script's.
    game().seedCount = 99;
    // settingsView is a global because the script reads it only later, when the button is tapped.
    script::executeString(fmt::format("settingsView = {} require('sowing')", static_cast<int>(UINAME::Set)));
    settle();
    EXPECT_EQ(textOf("text_word"), "播种0次");
    EXPECT_EQ(game().seedCount, 0) << "the game's own handler runs too";
    snapshot("view");

    tap("btn_yes");
    EXPECT_FALSE(isShowing("text_word"));
    EXPECT_TRUE(isOpen(UINAME::Set));

    game().reset();
    waitForState(BootState::PrepareConnect);
    EXPECT_EQ(evaluate("gLuaGlobal.Session.userId"), "nil");
    waitUntilLoaded();
    EXPECT_FALSE(isShowing("text_word")) << "the boot asks for the count again, but the script has stopped listening";
}

}  // namespace
}  // namespace kyv
