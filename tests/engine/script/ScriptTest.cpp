/*
 * Checks the bridge between C++ and Lua by binding a small class and calling it from script. The
 * fixture registers Door in a module named "house"; evaluate then returns the result of an
 * expression, or the error it raised, as text. The later tests cover how long native objects live
 * compared with their Lua values, handlers that outlast the Lua state, and loading of plain and
 * enciphered files.
 */
#include "engine/script/Script.h"

#include <gtest/gtest.h>

#include "engine/scene/Stage.h"
#include "engine/script/Binding.h"
#include "engine/ui/Controls.h"
#include "tests/support/Harness.h"
#include "tests/support/Scripts.h"

namespace engine::script {
namespace {

using test::evaluate;

// The knocks add up over the life of a door, so a later call shows whether an earlier, rejected
// one had reached the object.
struct Door : Node {
    int knock(int times, bool loud) { return knocks += loud ? 10 * times : times; }
    void face(Node* other) { facing = other; }
    std::vector<int> doubled(const std::vector<int>& numbers) const { return {2 * numbers.at(0), 2 * numbers.at(1)}; }
    bool listens(const std::function<void()>& callback) const { return callback != nullptr; }

    int knocks = 0;
    // Starts as the door itself, so a nil read back proves that face() ran and stored a null.
    Node* facing = this;
};

// Not registered with the module, so that returning one as a Node tests which bound type the
// script sees.
struct Trapdoor : Door {};

class EngineScript : public test::Harness {
protected:
    // The scene is started first, as the bound "scene" function hands it to the scripts. The false
    // given with knock is the default for `loud`, which is why one argument is enough.
    EngineScript() {
        scene();
        Module(state(), "house")
            .type<Door, Node>("Door")
            .constructor()
            .function("trapdoor", []() -> Ref<Node> { return make<Trapdoor>(); })
            .function("scene", []() -> Node* { return Stage::get().scene(); })
            .method("knock", &Door::knock, false)
            .method("face", &Door::face)
            .method("facing", [](Door& door) { return door.facing; })
            .method("doubled", &Door::doubled)
            .method("listens", &Door::listens)
            .method("paint", [](Door&, Color color) {
                return std::vector<int>{color.r, color.g, color.b, color.a};
            });
    }
};

TEST_F(EngineScript, BindingsConvertCheckAndInherit) {
    executeString("door = house.Door:new()");
    const std::pair<const char*, const char*> cases[] = {
        {"door:knock(2.9)", "2"},
        {"door:knock(1, true)", "12"},
        {"door:setName('前门') == door and door:name()", "前门"},
        {"door:setPosition({x = 3, y = 4}):position().y", "4"},
        {"table.concat(door:doubled({1, 4}), ' ')", "2 8"},
        {"door:listens(print)", "false"},
        {"table.concat(door:paint({r = 1, g = 2, b = 3}), ' ')", "1 2 3 255"},
        {"table.concat(door:paint({r = 1, g = 2, b = 3, a = 128}), ' ')", "1 2 3 128"},
        {"house.Door:trapdoor():knock(5)", "5"},
        {"door:knock()", "Door:knock has wrong number of arguments: 0, was expecting 1 \n"},
        {"house.Door:scene(1)", "Door:scene has wrong number of arguments: 1, was expecting 0\n "},
        {"house.Door:new(1)", "Door:Door has wrong number of arguments: 1, was expecting 0 \n"},
        {"door:knock('x')", "invalid arguments in function 'lua_cpp_house_Door_knock'"},
        {"door:knock(2^31)", "invalid arguments in function 'lua_cpp_house_Door_knock'"},
        {"door:knock(0/0)", "invalid arguments in function 'lua_cpp_house_Door_knock'"},
        {"door:doubled({1, {}})", "invalid arguments in function 'lua_cpp_house_Door_doubled'"},
        {"door:paint({r = 1, g = 2, b = 3, a = 'x'})", "invalid arguments in function 'lua_cpp_house_Door_paint'"},
        {"door:paint({r = 1, g = 2, b = 3, a = 300})", "invalid arguments in function 'lua_cpp_house_Door_paint'"},
        {"door:paint({r = 1, g = 2})", "invalid arguments in function 'lua_cpp_house_Door_paint'"},
        {"door:setPosition(setmetatable({}, {__index = function() error('no x') end}))", "no x"},
        {"(function() local t = {} return door:setPosition(setmetatable(t, {__index = t})) end)()", "loop in gettable"},
        {"door:face(io.stdout)", "invalid arguments in function 'lua_cpp_house_Door_face'"},
        {"door:face(engine.Event:new('E'))", "invalid arguments in function 'lua_cpp_house_Door_face'"},
        {"door.knock(engine.Node:new(), 1)", "invalid object in function 'lua_cpp_house_Door_knock'"},
        {"door.knock(nil, 1)", "invalid object in function 'lua_cpp_house_Door_knock'"},
        {"door:addChild(door):parent()", "nil"},
        {"door:knock(0)", "12"},
    };
    for (const auto& [expression, result] : cases) {
        EXPECT_EQ(evaluate(expression), result) << expression;
    }
}

TEST_F(EngineScript, AnObjectThatNothingKeepsGoesAndItsValueStaysSafe) {
    executeString("kept, loose = house.Door:new(), house.Door:new(); house.Door:scene():addChild(kept)");
    step(2);
    // The Lua variable does not keep the native object alive. Calling a method on what is left is
    // an error, whereas passing it as an argument logs a warning and arrives as null.
    EXPECT_EQ(evaluate("loose:knock(1)"), "invalid object in function 'lua_cpp_house_Door_knock'");
    EXPECT_EQ(evaluate("kept:face(loose):facing()"), "nil");
    EXPECT_TRUE(logCount("Warning: Door:face argument 2 is invalid native object(nullptr)"));

    // Removed and added again before the next tick, the door survives without a parent in between.
    executeString("house.Door:scene():addChild(kept:removeFromParent()); collectgarbage()");
    step(2);
    EXPECT_EQ(evaluate("kept:knock(1)"), "1");
}

TEST_F(EngineScript, AHandlerMayRemoveItsWidgetAndOutliveTheState) {
    executeString(R"(
        for i, name in ipairs({"once", "late"}) do
            local button = engine.Widget:new():setName(name):setSize({width = 50, height = 50})
            button:setPosition({x = 100 * i, y = 100}):onTap(function(tapped) tapped:removeFromParent() end)
            house.Door:scene():addChild(button)
        end)");
    tap("once");
    EXPECT_FALSE(Stage::get().scene()->childByName("once"));
    // The button outlives the Lua state that its handler belongs to. The tap must then do nothing,
    // so "late" stays in the scene.
    script::shutDown();
    tap("late");
    EXPECT_TRUE(Stage::get().scene()->childByName("late"));
}

TEST_F(EngineScript, FilesComeFromTheSearchPathsPlainOrEnciphered) {
    // "return 7", by `openssl enc -aes-256-ctr` with this counter and the SHA-256 of "abcdef".
    provideFile("lib/seven.lua", "SIGN!0123456789abcdef\x95\x4b\x93\x31\xed\x58\x85\x79");
    // Lacks the sign, so it is run as plain text, and it requires the enciphered module by a
    // dotted name that becomes a path.
    provideFile("main.lua", "print('seven', require('lib.seven')) return require('lib.seven') + 1");
    setCipher("abcdef", "SIGN!");
    EXPECT_EQ(executeFile("main.lua"), 8);
    EXPECT_TRUE(logCount("seven\t7"));
    EXPECT_NE(evaluate("require('lib.absent')").find("lib/absent.lua"), std::string::npos);

    expectLog("script error");
    // With another key the text deciphers to something that isn't Lua, and the load fails.
    setCipher("wrong!", "SIGN!");
    EXPECT_FALSE(executeFile("lib/seven.lua"));
    // Four bytes follow the sign, too few for the 16-byte counter.
    provideFile("cut.lua", "SIGN!0123");
    EXPECT_FALSE(executeFile("cut.lua"));
    EXPECT_FALSE(executeString("error({})"));
    // Successes and failures alike must leave the Lua stack as they found it; a leftover value
    // would pile up with each call.
    EXPECT_EQ(lua_gettop(state()), 0);
}

}  // namespace
}  // namespace engine::script
