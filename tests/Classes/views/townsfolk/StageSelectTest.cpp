/*
 * Follows the stage chooser from the request it sends when made to the ways it closes. The fixture
 * first puts a stage building on the current map, because open() makes a view that asks for that
 * stage's list at once. receive() then plays the answer, and the cards it names appear in the
 * slots as avatars that can be tapped. The last test repeats this at two screen widths.
 */
#include <gmock/gmock.h>

#include "actors/player/Player.h"
#include "engine/scene/Stage.h"
#include "foundation/Utilities.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/townsfolk/StageSelectView.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The chooser has no way in, so it is made here as its factory makes it, on a map with a stage, and shown as the view
/// manager shows a view.
class StageChooser : public Holdings {
protected:
    static constexpr int kStageId = 31;
    static constexpr int kStageItem = 36002;

    StageChooser() {
        Building& stage = build(kStageItem, kStageId);
        map = stage.parentMap;
        // The map and its stage id must be set before open(): the request carries that id, as in
        // "0195 31".
        map->stageBuildingId = kStageId;
        game().currentMap = map;
        for (const int id : {1, 2, 3}) {
            addCard(id).avatarFrame = fmt::format("card_avatar_{}", id);
        }
    }
    ~StageChooser() override {
        // A test may end with the chooser still on its layer, where dropping the Ref alone would
        // leave it. The Ref is null if open() never ran.
        if (chooser) {
            chooser->removeFromParent();
        }
    }

    StageSelectView& open() {
        chooser = StageSelectView::create();
        chooser->setPosition(windowSize().center() - kDesignSize.center());
        views().addChildUILayer(chooser);
        views().MappingView(chooser, UINAME::StageSelect);
        return *chooser;
    }
    static std::vector<int> slotted(StageSelectView& view) {
        std::vector<int> ids;
        for (int slot = 1; slot <= 6; ++slot) {
            for (const Ref<Node>& child : view.widget<Node>(fmt::format("card_{}", slot)).children()) {
                // An avatar carries its card id as an int in userData. The pointer form of
                // any_cast gives null for other children instead of throwing, so [3,1] reads as 3,
                // 1 from slots 1 and 2.
                if (const auto* id = std::any_cast<int>(&child->userData)) {
                    ids.push_back(*id);
                }
            }
        }
        return ids;
    }
    static const Node& avatarIn(StageSelectView& view, int slot) {
        // Takes the last child for the avatar, so a received list must have filled the slot first.
        return *view.widget<Node>(fmt::format("card_{}", slot)).children().back();
    }

    GameMap* map = nullptr;
    Ref<StageSelectView> chooser;
};

TEST_F(StageChooser, AsksAsItIsMadeAndFillsItsSlotsWhenTheListComes) {
    StageSelectView& view = open();
    EXPECT_THAT(sent(), ElementsAre(fmt::format("0195 {}", kStageId)));
    EXPECT_THAT(slotted(view), IsEmpty());
    receive("0195 [3,1]");
    EXPECT_THAT(slotted(view), ElementsAre(3, 1));
    EXPECT_EQ(avatarIn(view, 2).scale().x, 0.6f);
    receive("0195 [3,1]");
    EXPECT_THAT(slotted(view), ElementsAre(3, 1)) << "a second list refills the slots";
}

TEST_F(StageChooser, TheLastCardTouchedIsTheOneNamed) {
    StageSelectView& view = open();
    receive("0195 [1,2]");
    tap(avatarIn(view, 1));
    tap(avatarIn(view, 2));
    const Node& area = view.widget<Node>("Text_1");
    ASSERT_EQ(area.children().size(), 1U);
    EXPECT_EQ(area.children().front()->name(), "stageText");
    EXPECT_EQ(textOf("stageText"), "卡2");
    snapshot("named");
}

TEST_F(StageChooser, TheButtonShowsTheStagePictureAndTheBackgroundCloses) {
    const Ref<Player> player = make<Player>();
    player->init();
    player->setSpriteSet("chr1");
    StageSelectView& first = open();
    tap("btn");
    EXPECT_THAT(takeToasts(), ElementsAre("选择!"));
    EXPECT_EQ(first.parent(), nullptr);
    EXPECT_NE(map->objectLayer->childByName("spr"), nullptr);

    // open() replaces the fixture's Ref, which may have been the last one to the first chooser, so
    // "first" must not be used from here on.
    StageSelectView& second = open();
    tap(Vec2{12, 12});
    EXPECT_EQ(second.parent(), nullptr);
    EXPECT_FALSE(views().isViewShow(UINAME::StageSelect));
}

/// The chooser with its cards, as the wider phones show it too: in the middle, and closed by a touch at the very edge.
class StageChooserInAWindow : public StageChooser, public testing::WithParamInterface<Size> {};

TEST_P(StageChooserInAWindow, StandsInTheMiddleAndItsBackdropReachesTheEdges) {
    // The sizes are set before open(), which works out the view's position from the window. The
    // frame's centre must come out at 960 for a width of 1920 and at 1200 for 2400.
    Stage::get().setFrameSize(GetParam());
    Stage::get().setDesignSize(GetParam());
    StageSelectView& view = open();
    receive("0195 [1,2,3]");
    tap(avatarIn(view, 2));
    EXPECT_FLOAT_EQ(view.widget<Node>("frame").worldBox().center().x, windowSize().width / 2);
    snapshot("chooser");

    tap(Vec2{12, windowSize().height / 2});
    EXPECT_EQ(view.parent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Aspects, StageChooserInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so the sizes are joined by a letter, as in 1920x1080.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
