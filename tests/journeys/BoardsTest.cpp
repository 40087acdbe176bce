/*
 * Plays through the town's bulletin board and its sign by walking, touching and typing. goToTown
 * has to come first, since the cells handed to use belong to the town map, and a touch in the
 * corner closes one screen before the next cell is used. The first test checks toasts, copper,
 * items and the sign's text, then logs in again to see that the trade and the text were kept. The
 * second takes pictures of the same three screens in two frame sizes.
 */
#include <gmock/gmock.h>

#include "engine/scene/Stage.h"
#include "engine/ui/TextField.h"
#include "foundation/labels/PLabel.h"
#include "tests/journeys/Errands.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Sign.h"

namespace kyv {
namespace {

using testing::Contains;

// The town's bulletin board stands on three cells, its sign of eight characters beside it.
constexpr MapCell kBoardLeft{6, 20};
// Columns 6 and 8 are the ends of the three cells; the middle one, 7, is not tried.
constexpr MapCell kBoardRight{8, 20};
constexpr MapCell kTownSign{32, 32};
constexpr int kTownSignId = 26004;
constexpr int kWoodItem = 12001;
constexpr int kStone = 12002;

void goToTown(Journey& journey) {
    if (Journey::game().getCurrentMapId() != errands::kTownMapId) {
        journey.walkTo(errands::kTownGate);
        ASSERT_EQ(Journey::game().getCurrentMapId(), errands::kTownMapId);
    }
}

void use(Journey& journey, MapCell cell, UINAME view) {
    journey.take(cell);
    ASSERT_TRUE(Journey::isOpen(view)) << cell;
    journey.waitForTouches();
}

/// What the town's sign says on the map.
std::string townSign() {
    // Looks the town up by its id rather than using the current map. A sign without a label reads
    // as empty text and a missing building as "no sign", so the two failures look different.
    for (Building* building : Journey::game().getMapById(errands::kTownMapId)->getBuildingList()) {
        if (building->buildingId == kTownSignId) {
            const auto* sign = dynamic_cast<Sign*>(building);
            return sign && sign->signLabel ? sign->signLabel->getString() : std::string();
        }
    }
    return "no sign";
}

void write(Journey& journey, std::string_view text) {
    journey.tap("TextField_name");
    // Empties the field first, so that the sign gets this text alone. The field is read again
    // before each key press, which suits an old text of any length, even none.
    while (!journey.showing<ui::TextField>("TextField_name").string().empty()) {
        journey.pressKey(Key::Backspace);
    }
    journey.type(text);
    journey.pressKey(Key::Enter);
    journey.tap("sure");
    journey.settle();
}

TEST_F(Journey, Boards) {
    enterFarm();
    goToTown(*this);

    // The left half feasts, once a day.
    use(*this, kBoardLeft, UINAME::ShowBoard);
    snapshot("feast");
    // Both checks below count from this amount: the first feast costs 100, and the refused second
    // one must leave it at 100 less, not 200.
    const int copper = game().money;
    takeToasts();
    tap("invite");
    settle();
    EXPECT_THAT(takeToasts(), Contains("开始宴请……"));
    EXPECT_EQ(game().money, copper - 100);
    tap("invite");
    settle();
    EXPECT_THAT(takeToasts(), Contains("今天已经吃过席啦，明天再来吧！"));
    EXPECT_EQ(game().money, copper - 100);
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::ShowBoard));

    // The right half trades wood for stone.
    const int wood = inBackpack(kWoodItem);
    const int stone = inBackpack(kStone);
    use(*this, kBoardRight, UINAME::ShowBoardTrade);
    snapshot("trades");
    tap("scroll/exchange0");
    settle();
    EXPECT_THAT(takeToasts(), Contains("兑换完成！"));
    // Five wood buy three stone, so 20 and 0 would become 15 and 3.
    EXPECT_EQ(std::pair(inBackpack(kWoodItem), inBackpack(kStone)), std::pair(wood - 5, stone + 3));
    tap(Vec2{12, 12});

    // The sign says what it is told, unless it is rude.
    use(*this, kTownSign, UINAME::SignBoard);
    write(*this, "你好，邻居");
    snapshot("sign");
    EXPECT_EQ(townSign(), "你好，邻居");
    write(*this, "你是笨蛋");
    EXPECT_THAT(takeToasts(), Contains("包含违禁词！"));
    EXPECT_EQ(townSign(), "你好，邻居");
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::SignBoard));

    logInAgain();
    EXPECT_EQ(std::pair(inBackpack(kWoodItem), inBackpack(kStone)), std::pair(wood - 5, stone + 3));
    EXPECT_EQ(townSign(), "你好，邻居");
}

class BoardsInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(BoardsInAWindow, ShowEachScreen) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    goToTown(*this);
    use(*this, kBoardLeft, UINAME::ShowBoard);
    snapshot("feast");
    tap(Vec2{12, 12});
    use(*this, kBoardRight, UINAME::ShowBoardTrade);
    snapshot("trades");
    tap(Vec2{12, 12});
    use(*this, kTownSign, UINAME::SignBoard);
    write(*this, "你好，邻居");
    snapshot("sign");
}

INSTANTIATE_TEST_SUITE_P(Aspects, BoardsInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
