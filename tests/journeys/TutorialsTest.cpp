#include "engine/io/Settings.h"
#include "engine/scene/Stage.h"
#include "tests/support/game/Journey.h"
#include "views/guides/NoviceGuideMgr.h"

namespace kyv {
namespace {

NoviceGuideMgr& tutorials() { return *NoviceGuideMgr::getInstance(); }

/// Picks a tutorial on the debug panel, as a developer would, and confirms its first hint.
void selectOnDebugPanel(Journey& journey, int tutorialId) {
    journey.views().showView(UINAME::DebugLayer);
    for (const auto& [field, text] : {std::pair{"TextField_guideid", std::to_string(tutorialId)},
                                      std::pair{"TextField_guideindex", std::string("0")}}) {
        journey.tap(field);
        journey.type(text);
    }
    journey.tap("Text_guide");
    journey.step();
    ASSERT_TRUE(journey.isOpen(UINAME::Guide));
    journey.tap("panel_bg");
    journey.step();
}

// A mask over a button that opens its screen without a tutorial callback ends its wait when the button is used.
TEST_F(Journey, TutorialsLetGo) {
    if (startName() == "again") {
        enterFarm();
        step(3);
        for (const int id : {21, 8}) {
            EXPECT_FALSE(tutorials().isGuideIdHasOk(id, 0)) << id;
        }
        EXPECT_EQ(tutorials().maskCount(), 0);
        EXPECT_FALSE(isOpen(UINAME::Guide));
        tap("btn_beibao");
        EXPECT_TRUE(isOpen(UINAME::Bag));
        return;
    }
    Stage::get().setFrameSize({2400, 1080});
    enterFarm();
    selectOnDebugPanel(*this, 21);
    ASSERT_EQ(tutorials().maskCount(), 1);
    snapshot("town-button");
    tap("btn_beibao");
    EXPECT_FALSE(isOpen(UINAME::Bag));

    tap("townBtn");
    ASSERT_TRUE(isOpen(UINAME::PlayerInfo));
    EXPECT_EQ(tutorials().step(), 3);
    ASSERT_EQ(tutorials().maskCount(), 1);
    EXPECT_TRUE(isShowing("arrows"));
    snapshot("achievements-button");
    // The achievements button calls the tutorial back; the tutorial then waits for the achievements screen.
    tap("Image_chengjiu");
    EXPECT_EQ(tutorials().maskCount(), 0);
    EXPECT_EQ(tutorials().step(), 4);
    if (isOpen(UINAME::PlayerInfo)) {
        tap("closeBtn");
    }
    // The achievements screen takes the town menu's place; its backdrop closes it.
    if (isOpen(UINAME::Success)) {
        waitForTouches();
        tap(Vec2{12, 12});
    }

    selectOnDebugPanel(*this, 8);
    tap("townBtn");
    EXPECT_EQ(tutorials().step(), 3);
    ASSERT_EQ(tutorials().maskCount(), 1);
    snapshot("squad-button");
    tap("Image_duiwu");
    step(3);
    EXPECT_EQ(tutorials().step(), 4);
    EXPECT_EQ(tutorials().maskCount(), 0);
    ASSERT_TRUE(isOpen(UINAME::NewSquad));
    tap(Vec2{30, 30});
    tap("btn_beibao");
    EXPECT_TRUE(isOpen(UINAME::Bag));
    EXPECT_TRUE(startAgain("again"));
}

}  // namespace
}  // namespace kyv
