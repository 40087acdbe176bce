/*
 * Follows pieces of jewelry from a stall in town into the box at home and out again, checking
 * copper, backpack and beauty along the way and after new logins. The helpers do the errands:
 * buyInTown starts and ends on the farm, openBox walks home if need be, and putFirstPiece and
 * takeBack drag pieces while the arrangement is open. The box sets the order of steps: it must be
 * opened before it can be arranged, and emptied before it can be taken away.
 */
#include "actors/player/Reach.h"
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "systems/furniture/JewelryBoxModel.h"
#include "tests/journeys/Errands.h"
#include "tests/journeys/Lists.h"
#include "tests/journeys/Talking.h"
#include "tests/support/game/Journey.h"
#include "views/furniture/JewelryBoxView.h"
#include "views/furniture/ShowJewelryBoxView.h"
#include "views/townsfolk/NewTalkToNpcView.h"
#include "views/trade/NewNpcShopView.h"

namespace kyv {
namespace {

constexpr MapCell kHomeDoor{50, 14};
constexpr int kHome = 101;
constexpr MapCell kTable{9, 7};
constexpr MapCell kTownGate{39, 1};
constexpr MapCell kFarmGate{30, 32};
constexpr int kTownMapId = 7;
/// Her stall in town sells the jewelry.
constexpr int kGrannyXuan = 7;
constexpr int kRing = 63001;
constexpr int kBeads = 63002;
constexpr int kJewelryBox = 62002;
/// The sample box's first compartment is long; its second takes a ring.
constexpr int kLongCompartment = 0;
constexpr int kRingCompartment = 1;

/// The menu shows three choices at a time, and the way out is the last.
void leaveTalk(Journey& journey) {
    // Searches the view depth first for the scroll view named "scroll". The function captures
    // itself by reference in order to recurse, so it must not outlive this call.
    const std::function<ui::ScrollView*(Node&)> menuIn = [&menuIn](Node& node) -> ui::ScrollView* {
        for (const Ref<Node>& child : node.children()) {
            if (auto* list = dynamic_cast<ui::ScrollView*>(child.get()); list && list->name() == "scroll") {
                return list;
            }
            // Null children are skipped here; the cast above already yields null for them.
            if (ui::ScrollView* found = child ? menuIn(*child) : nullptr) {
                return found;
            }
        }
        return nullptr;
    };
    // A menu without such a list needs no scrolling, and the choice is made directly.
    if (ui::ScrollView* menu = menuIn(Journey::view<NewTalkToNpcView>(UINAME::NewTalkToNpc))) {
        const Rect box = menu->worldBox();
        journey.drag(box.center(), box.center() + Vec2{0, 300});
        journey.runFor(0.5f);
    }
    talking::choose(journey, "没事儿");
}

/// Buys each piece, so many times, at the stall in town, and walks back to the farm.
void buyInTown(Journey& journey, const std::vector<std::pair<int, int>>& pieces) {
    journey.walkTo(kTownGate);
    ASSERT_EQ(Journey::game().getCurrentMapId(), kTownMapId);
    Npc* granny = Journey::game().getNpcById(kGrannyXuan);
    ASSERT_NE(granny, nullptr);
    // She walks about her stall, so the player follows her until she stops to talk.
    for (int tries = 0; tries < 8 && !Journey::isOpen(UINAME::NewTalkToNpc); ++tries) {
        journey.approach(reach::cellAt(granny->mapPos));
        if (journey.isShowing("btn_caiji")) {
            journey.tap("btn_caiji");
        }
        static_cast<void>(journey.waitUntil([] { return Journey::isOpen(UINAME::NewTalkToNpc); }, 30));
    }
    ASSERT_TRUE(Journey::isOpen(UINAME::NewTalkToNpc));
    journey.waitForTouches();
    journey.runFor(0.6f);
    talking::choose(journey, "交易");
    ASSERT_TRUE(Journey::isOpen(UINAME::NewNpcShop));
    journey.waitForTouches();
    journey.snapshot("stall");
    for (const auto& [itemId, amount] : pieces) {
        // Fetched again for each kind of piece, so the position is taken from the list as it
        // stands after the previous deals.
        const auto& entries = Journey::view<NewNpcShopView>(UINAME::NewNpcShop).entries();
        const auto shelf = std::ranges::find(entries, itemId, &ShopEntry::itemId);
        ASSERT_NE(shelf, entries.end()) << itemId;
        // One deal buys one piece, so two rings mean two rounds of choosing, buying and
        // confirming.
        for (int n = 0; n < amount; ++n) {
            tapListCell(journey, "scroll_shop", static_cast<int>(shelf - entries.begin()));
            journey.tap("buyBtn");
            errands::confirmTheDeal(journey);
        }
    }
    // A touch near the corner, outside the window, closes the shop. The talk lies beneath it and
    // has to be left separately before the player can walk.
    journey.tap(Vec2{12, 12});
    ASSERT_FALSE(Journey::isOpen(UINAME::NewNpcShop));
    leaveTalk(journey);
    ASSERT_FALSE(Journey::isOpen(UINAME::NewTalkToNpc));
    // Drops the messages that shopping produced, since the tests later compare the exact list of
    // toasts.
    journey.takeToasts();
    journey.walkTo(kFarmGate);
    ASSERT_NE(Journey::game().getCurrentMapId(), kTownMapId);
}

void openBox(Journey& journey) {
    // Can be called from the farm as well as from inside the home, where there is no door to walk
    // to.
    if (Journey::game().getCurrentMapId() != kHome) {
        journey.walkTo(kHomeDoor);
    }
    ASSERT_TRUE(journey.waitUntil([] { return Journey::game().getCurrentMapId() == kHome; }, 1200));
    journey.waitUntilLoaded();
    journey.take(kTable);
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::JewelryBox); }));
    journey.waitForTouches();
}

std::string boxState() {
    // The state is the text with tag 1 in the frame. If it is missing, the empty string makes the
    // comparison fail with a readable message.
    auto& box = Journey::view<JewelryBoxView>(UINAME::JewelryBox);
    const auto* label = box.widget<Node>("frame").childByTag<ui::Text>(1);
    return label ? label->string() : "";
}

/// The touch areas of a list of the arrangement, in order.
std::vector<const Node*> areasOf(std::string_view list) {
    // Other children of the list are left out, so an index counts touch areas alone and
    // areasOf("boxscroll")[1] is the second compartment. The pointers are not owned; the drag
    // helpers ask for them anew each time.
    std::vector<const Node*> areas;
    auto& arrangement = Journey::view<ShowJewelryBoxView>(UINAME::ShowJewelryBox);
    for (const Ref<Node>& child : arrangement.widget<ui::ScrollView>(list).inner().children()) {
        if (dynamic_cast<const ui::Layout*>(child.get())) {
            areas.push_back(child.get());
        }
    }
    return areas;
}

/// Drags the first piece of the backpack list onto the compartment.
void putFirstPiece(Journey& journey, int compartment) {
    // An empty backpack list makes at(0) throw, so a piece must be there to drag. Settling
    // afterwards lets the server answer before the counts are read.
    journey.drag(Journey::screenCenter(*areasOf("bagscroll").at(0)),
                 Journey::screenCenter(*areasOf("boxscroll").at(compartment)));
    journey.settle();
}

// The piece is dropped on the backpack list as a whole, so its place in that list does not matter.
void takeBack(Journey& journey, int compartment) {
    journey.drag(Journey::screenCenter(*areasOf("boxscroll").at(compartment)),
                 Journey::screenCenter(journey.showing("bagscroll")));
    journey.settle();
}

TEST_F(Journey, JewelryBox) {
    enterFarm();
    const int copper = game().getMoney();
    buyInTown(*this, {{kRing, 2}, {kBeads, 1}});
    EXPECT_EQ(inBackpack(kRing), 2);
    EXPECT_EQ(inBackpack(kBeads), 1);
    // Two rings at 60 and one string of beads at 90 come to 210 copper.
    EXPECT_EQ(game().getMoney(), copper - 2 * 60 - 90);
    openBox(*this);
    EXPECT_EQ(boxState(), "关闭状态");
    // A closed box answers with a message and does not open the arrangement.
    tap("arrange");
    EXPECT_THAT(takeToasts(), testing::ElementsAre("需要打开首饰盒!"));
    tap("open");
    EXPECT_EQ(boxState(), "打开状态");
    snapshot("open");
    tap("arrange");
    ASSERT_TRUE(isOpen(UINAME::ShowJewelryBox));
    waitForTouches();
    snapshot("arrangement");

    // The baselines are taken after the purchase, so the checks below measure the box's effect
    // alone.
    const int beauty = game().beauty;
    const int rings = inBackpack(kRing);
    takeToasts();
    // The first piece is a ring, which does not fit the long compartment: it must stay in the
    // backpack.
    putFirstPiece(*this, kLongCompartment);
    EXPECT_THAT(takeToasts(), testing::ElementsAre("格子形状不匹配！"));
    EXPECT_EQ(inBackpack(kRing), rings);
    putFirstPiece(*this, kRingCompartment);
    // A placed ring adds 2 to the beauty and leaves the backpack; taking it back undoes both.
    EXPECT_EQ(game().beauty, beauty + 2);
    EXPECT_EQ(inBackpack(kRing), rings - 1);
    EXPECT_EQ(JewelryBoxModel::getInstance()->grids().at(kRingCompartment).itemId, kRing);
    snapshot("ring");
    takeBack(*this, kRingCompartment);
    EXPECT_EQ(game().beauty, beauty);
    EXPECT_EQ(inBackpack(kRing), rings);
    // Put in once more so that the refusal to take the box and the next login both meet a filled
    // compartment.
    putFirstPiece(*this, kRingCompartment);
    EXPECT_EQ(game().beauty, beauty + 2);

    tap(Vec2{12, 12});
    ASSERT_FALSE(isOpen(UINAME::ShowJewelryBox));
    openBox(*this);
    EXPECT_EQ(boxState(), "打开状态");
    // A box that still holds a piece stays where it is and says so.
    tap("takebox");
    EXPECT_THAT(takeToasts(), testing::ElementsAre("首饰盒有首饰!"));
    tap(Vec2{12, 12});

    logInAgain();
    // The bonus must be back exactly once: neither lost nor added a second time by the login.
    EXPECT_EQ(game().beauty, beauty + 2);
    EXPECT_EQ(inBackpack(kRing), rings - 1);
    openBox(*this);
    EXPECT_EQ(boxState(), "打开状态");
    EXPECT_EQ(JewelryBoxModel::getInstance()->grids().at(kRingCompartment).itemId, kRing);

    // Emptied, the box comes off its table into the backpack, and is there at the next login.
    tap("arrange");
    ASSERT_TRUE(isOpen(UINAME::ShowJewelryBox));
    waitForTouches();
    takeBack(*this, kRingCompartment);
    tap(Vec2{12, 12});
    // Closing the arrangement is followed by opening the box again, because "takebox" belongs to
    // the box's own window. The toasts are cleared next, so that the one for taking it stands
    // alone.
    openBox(*this);
    takeToasts();
    tap("takebox");
    settle();
    EXPECT_THAT(takeToasts(), testing::ElementsAre("拿走首饰盒!"));
    EXPECT_FALSE(isOpen(UINAME::JewelryBox));
    EXPECT_EQ(inBackpack(kJewelryBox), 1);
    logInAgain();
    EXPECT_EQ(inBackpack(kJewelryBox), 1);
    EXPECT_EQ(inBackpack(kRing), rings);
    // With the ring back in the backpack the beauty returns to its value before any piece was
    // placed.
    EXPECT_EQ(game().beauty, beauty);
}

/// The box and its arrangement, as the wider phones show them too.
class JewelryBoxInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(JewelryBoxInAWindow, ShowsThePopUpAndTheArrangement) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    // The pieces are granted instead of bought, which spares this test the walk to town.
    grant(kRing, 2);
    grant(kBeads);
    openBox(*this);
    snapshot("box");
    tap("open");
    snapshot("open");
    tap("arrange");
    ASSERT_TRUE(isOpen(UINAME::ShowJewelryBox));
    waitForTouches();
    // Places a ring first, so the picture shows a filled compartment beside empty ones.
    putFirstPiece(*this, kRingCompartment);
    snapshot("arrangement");
}

// Runs the test once for each size and names it after the size, such as "1920x1080".
INSTANTIATE_TEST_SUITE_P(Aspects, JewelryBoxInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
