/*
 * Registers the Lua bindings and calls them from scripts, comparing what comes back as text. The
 * fixture leaves the singletons and a counting function in Lua globals, on which the expressions
 * of the first test rely. The second test hands over callbacks that raise an error and then sets
 * off the taps and events they were given for.
 */
#include "lua/KyvModule.h"

#include <gtest/gtest.h>

#include "core/MainGame.h"
#include "foundation/events/EventMgr.h"
#include "net/storage/DataRetriever.h"
#include "tests/support/Harness.h"
#include "tests/support/Scripts.h"

namespace kyv {
namespace {

using test::evaluate;

class KyvModule : public test::Harness {
protected:
    // The order matters: the scene and the singletons exist before the bindings are registered,
    // and the script's getInstance calls need the registered classes.
    KyvModule() {
        scene();
        MainGame::initDataSingletons();
        register_all_cpp_kyv(script::state());
        // These names are globals on purpose, since locals would end with this chunk and later
        // expressions could not see them.
        script::executeString(R"(
            views, loader = kyv.UIViewMgr:getInstance(), kyv.DataRetriever:getInstance()
            missions, bridge = kyv.MissionSystem:getInstance(), kyv.LuaNetMgr:getInstance()
            function count(class)
                local n = 0
                for _ in pairs(class) do n = n + 1 end
                return n
            end)");
    }
};

TEST_F(KyvModule, OffersEachClassWithItsFunctions) {
    // For a call that fails, the error's text is the result, which is how wrong arguments are
    // checked. Long chains work because the setters return their object. An id added to a new
    // LuaNetMgr must stay unknown to the shared one.
    const std::pair<const char*, const char*> cases[] = {
        {"count(kyv.BaseView)", "20"},
        {"count(kyv.UIViewMgr)", "17"},
        {"count(kyv.LuaNetMgr)", "11"},
        {"count(kyv.DataRetriever)", "38"},
        {"count(kyv.MissionSystem)", "90"},
        {"count(kyv.NoviceGuideMgr)", "16"},
        {"views:hideView()", "UIViewMgr:hideView has wrong number of arguments: 0, was expecting 1 \n"},
        {"views:hideView('x')", "invalid arguments in function 'lua_cpp_kyv_UIViewMgr_hideView'"},
        {"views:MappingView(kyv.BaseView:create():setName('mine'), 500):getView(500):name()", "mine"},
        {"views:hideView(500, false):getView(500):isVisible()", "false"},
        {"views:hideView(500):getView(500)", "nil"},
        {"kyv.LuaNetMgr:new():addMsgId(5) ~= bridge and bridge:dealMsg(5, '')", "false"},
        {"missions:setMissionTrackingList({7}, false):getMissionTrackingList()[1]", "7"},
        {"missions:genericIdCountPair(1, 2, 3):genericIdTargetPair(9, 1, 2, 2^40) == missions", "true"},
        {"loader:getItemList():getAchievementData() == loader", "true"},
    };
    // The rows share state and depend on their order: view 500 is mapped, then hidden but kept,
    // then removed.
    for (const auto& [expression, result] : cases) {
        EXPECT_EQ(evaluate(expression), result) << expression;
    }
    EXPECT_EQ(DataRetriever::instance->maxCounter, 1);
}

TEST_F(KyvModule, CallbackArgumentsAreCountedButNeverCalled) {
    EXPECT_TRUE(script::executeString(R"(
        local view, button = kyv.BaseView:create(), engine.Widget:new():setName("button"):setTouchEnabled(true)
        button:setSize({width = 80, height = 80}):setPosition({x = 300, y = 300})
        views:addChildUILayer(view:addChild(button))
        local function fail() error("called") end
        view:addClickTouchEventListener(button, fail):addEvent("E", fail):bindWSCommandEvent(24, fail)
        view:bindNetCommandEventCallBack(fail):setGuideButtonCallBack(fail):sendEvent(engine.Event:new("E"))
        function hold() view:addEventTouch(button, 2, fail) end)"));
    tap("button");
    // A global function can be called from this second chunk, while the view, the button and fail
    // stay alive as its upvalues.
    script::executeString("hold()");
    tap("button");
    // Both events concern command 24, the id bound above. processEvent then delivers what was
    // posted, so the callbacks get their chance to be called before the test ends.
    postEvent(GameCustomEvent::UPDATE_NET_COMMAND_DATA, std::string("0024 {}"));
    postEvent("RECEIVE_NET_MSG_24");
    EventMgr::getInstance()->processEvent();
}

}  // namespace
}  // namespace kyv
