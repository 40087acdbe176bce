/*
 * Loads scene descriptions from provided files and checks the nodes, timeline and errors that come
 * out. The good file draws on a sprite sheet, which in turn names a picture written by the test,
 * so one load passes through all three.
 */
#include "engine/ui/SceneFile.h"

#include "engine/io/Files.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
using EngineSceneFile = test::Harness;

TEST_F(EngineSceneFile, IsReadOnceAndFindsItsOwnPictures) {
    ASSERT_TRUE(Bitmap(8, 4, kWhite).savePng(dataFolder() / "page.png"));
    files::addSearchPath(dataFolder());
    files::addSearchPath("res");
    provideFile("own.plist", R"({"pages":[{"texture":"page.png","frames":{"tile":{"rect":[0,0,8,4]}}}]})");
    provideFile("view.csb", R"(<scene sheets="own.plist">
        <image name="frame" picture="tile" pos="50% 100" size="400 200">
            <image name="icon" picture="tile" pos="25% 100%"/>
            <scroll name="scroll" inner="0 900"><text name="line" pos="0 100%">上\n下</text></scroll>
        </image>
        <timeline><track node="icon" property="opacity" keys="0:0 1:200 2:0"/></timeline>
    </scene>)");
    ASSERT_TRUE(scenes::load("view.csb"));

    const std::size_t reads = files::readCount();
    const Ref<Node> root = scenes::load("view.csb");
    root->runAction(*scenes::timeline("view.csb"));
    scene().addChild(root);
    EXPECT_EQ(files::readCount(), reads);
    // The frame is centred at (960, 100), so its lower left corner is (760, 0). A quarter of 400
    // and all of 200 put the icon's centre at (860, 200); half of 8 × 4 comes off that.
    EXPECT_EQ(showing("icon").worldBox(), Rect(856, 198, 8, 4));
    EXPECT_EQ(showing("scroll").size(), Size(400, 200));
    EXPECT_EQ(showing("scroll/line").y(), 900);
    EXPECT_EQ(showing<ui::Text>("line").string(), "上\n下");
    // The two-second timeline loops: 2.5 s is 0.5 s into the second round, halfway from 0 to 200.
    frame(2.5f);
    EXPECT_EQ(showing("icon").opacity(), 100);
}

TEST_F(EngineSceneFile, ADamagedOneIsLoggedByName) {
    std::string deep = "<scene>";
    // Nests 200,000 levels, enough to exhaust the stack of a parser that recurses without a limit.
    // The quoted "/>" must not be taken for the end of the tag.
    for (int i = 0; i < 200'000; ++i) {
        deep += "<node a='/>'>";
    }
    int number = 0;
    for (const std::string& text :
         {std::string(), std::string("<scene><node></scene>"), std::string("<scene><what/></scene>"),
          std::string("<scene><timeline><track property='x'/></timeline></scene>"), deep}) {
        const std::string name = fmt::format("bad{}.csb", ++number);
        provideFile(name, text);
        expectLog(name);
        EXPECT_FALSE(scenes::load(name));
        EXPECT_EQ(logCount(name), 1) << name;
    }
}

}  // namespace
