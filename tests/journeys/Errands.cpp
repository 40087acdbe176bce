/*
 * Carries out the errands that several journeys share: the first missions, the mailbox, trading,
 * pets and fishing. The helpers act by touch and read the game's state only to find a target or to
 * see whether a step worked. They build on one another: the shop helpers share the closing of a
 * deal, the cat is bought through the animal shop, and landing a fish starts with the cast. Many
 * of them rely on the panel or place that an earlier call left, so their order matters.
 */
#include "tests/journeys/Errands.h"

#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "core/MainGame.h"
#include "engine/ui/Controls.h"
#include "systems/items/Backpack.h"
#include "tests/journeys/Lists.h"
#include "tests/journeys/Talking.h"
#include "views/bag/BagView.h"
#include "views/trade/NewNpcShopView.h"
#include "world/GameMap.h"

namespace kyv::errands {

namespace {

using namespace std::chrono_literals;

constexpr int kPickaxe = 1001;
constexpr int kHoe = 2001;
constexpr int kAxe = 3001;
constexpr int kCan = 4001;
constexpr int kSickle = 7001;
// Seeds are chosen and used like a tool, which is why `workTheField` takes this id too.
constexpr int kCarrotSeed = 8006;
constexpr std::array<MapCell, 3> kField{{{56, 17}, {57, 17}, {58, 17}}};
constexpr MapCell kMailbox{48, 15};

// Looks the cell up anew at the time of the call, so a loop can watch it change under the blows.
TileType occupantOf(MapCell cell) { return Journey::game().currentMap->getMapBlock(cell.col, cell.row)->tileType; }

// Gives the first touchable widget directly on the map, without checking whose it is. The caller
// has to stand where the wanted button is the one on offer.
ui::Widget* buttonOnTheMap() {
    for (Node* child : Journey::game().currentMap->children()) {
        if (auto* widget = dynamic_cast<ui::Widget*>(child); widget && widget->isTouchEnabled()) {
            return widget;
        }
    }
    return nullptr;
}

/// Sets the amount on the open buying or selling panel, confirms it, and closes the notice and the shop.
void settleTheDeal(Journey& journey, int amount) {
    ASSERT_TRUE(Journey::isOpen(UINAME::BuyOrSell));
    // The panel starts at one unit, so an amount of 3 takes two taps, and an amount of 1 none.
    for (int more = 1; more < amount; ++more) {
        journey.tap("right_btn");
    }
    confirmTheDeal(journey);
    // `confirmTheDeal` has already closed the notice, so this tap on the margin reaches the shop.
    journey.tap(Vec2{12, 12});
    ASSERT_FALSE(Journey::isOpen(UINAME::NewNpcShop));
}

}  // namespace

void confirmTheDeal(Journey& journey) {
    journey.tap("buy_btn");
    journey.settle();
    ASSERT_TRUE(Journey::isOpen(UINAME::CommonPopSmall));
    journey.tap(Vec2{12, 12});
}

void reachTheSecondLevel(Journey& journey) {
    // Strikes until the cell holds something else than at the start, since the number of blows
    // depends on what stands there. After ten blows it gives up without a failure.
    const auto clear = [&journey](int tool, MapCell cell) {
        const TileType before = occupantOf(cell);
        for (int blows = 0; blows < 10 && occupantOf(cell) == before; ++blows) {
            journey.selectTool(tool).useOn(cell);
        }
        journey.runFor(2);
    };
    // Works from the cell above, facing down: for {56, 17} the avatar stands on {56, 16}. The row
    // above the field must therefore be free to walk on.
    const auto workTheField = [&journey](int tool) {
        for (const MapCell cell : kField) {
            journey.walkTo({cell.col, cell.row - 1});
            journey.face(Direction::Down);
            journey.selectTool(tool).useTool();
        }
    };
    clear(kAxe, {55, 22});
    clear(kPickaxe, {53, 20});
    for (const MapCell grass : {MapCell{53, 19}, MapCell{53, 18}, MapCell{54, 18}}) {
        clear(kSickle, grass);
    }
    // The soil has to be tilled before it can be sown, and sown before the watering below helps a
    // plant to grow.
    workTheField(kHoe);
    workTheField(kCarrotSeed);
    // Three rounds of water and thirty seconds, 90 seconds in all, bring the carrots to the
    // harvest. The field is watered anew in each round, before the clock moves.
    for (int stage = 0; stage < 3; ++stage) {
        workTheField(kCan);
        journey.skipTime(30s);
    }
    for (const MapCell cell : kField) {
        journey.take(cell);
    }
    journey.settle();
}

void playTheFirstMissions(Journey& journey) {
    reachTheSecondLevel(journey);
    // The level-up may or may not have opened by now. The tap is made only when it has, as it
    // would otherwise land on the farm.
    if (Journey::isOpen(UINAME::PlayerUpgrade)) {
        journey.tap(Vec2{100, 500});
    }
}

void unlockTheMailbox(Journey& journey) {
    journey.approach(kMailbox);
    // The button over the mailbox needs a moment to appear once the avatar is near;
    // `buttonOnTheMap` would find nothing before that.
    journey.runFor(1);
    ui::Widget* unlock = buttonOnTheMap();
    ASSERT_NE(unlock, nullptr) << "the mailbox offers no unlocking";
    journey.tap(*unlock);
    journey.tap("enter");
    journey.settle();
}

void openMailbox(Journey& journey) {
    journey.tap("mailbox");
    journey.settle();
    ASSERT_TRUE(Journey::isOpen(UINAME::MailBox));
    journey.waitForTouches();
}

void buyAt(Journey& journey, MapCell counter, int itemId, int amount) {
    journey.take(counter);
    ASSERT_TRUE(Journey::isOpen(UINAME::NewNpcShop));
    journey.waitForTouches();
    const auto& entries = Journey::view<NewNpcShopView>(UINAME::NewNpcShop).entries();
    // An entry's place in the shop's list is also the number of its cell on the shelf: the third
    // entry gives index 2.
    const auto shelf = std::ranges::find(entries, itemId, &ShopEntry::itemId);
    ASSERT_NE(shelf, entries.end()) << itemId;
    tapListCell(journey, "scroll_shop", static_cast<int>(shelf - entries.begin()));
    journey.tap("buyBtn");
    settleTheDeal(journey, amount);
}

void sellAt(Journey& journey, MapCell counter, int itemId, int amount) {
    journey.take(counter);
    ASSERT_TRUE(Journey::isOpen(UINAME::NewNpcShop));
    journey.waitForTouches();
    // The same holds for the backpack's side, where the cell's number comes from the list of
    // things to sell.
    tapListCell(journey, "scroll_backpack",
                indexOfItem(Journey::view<NewNpcShopView>(UINAME::NewNpcShop).sellList(), itemId));
    settleTheDeal(journey, amount);
}

void openAnimalShop(Journey& journey, int npcId) {
    Npc* seller = Journey::game().getNpcById(npcId);
    ASSERT_NE(seller, nullptr);
    // He walks about his yard: the avatar follows him until he stands in front of it.
    for (int attempt = 0; attempt < 8 && !Journey::isOpen(UINAME::NewTalkToNpc); ++attempt) {
        try {
            // The seller's position is read again at every attempt, because he may have moved
            // since the last one.
            journey.approach(reach::cellAt(seller->mapPos));
        } catch (const std::runtime_error&) {
            // Another resident stands in the way; he is walked round the next time.
            journey.runFor(1);
            // The loop's count goes up here too, so a way that stays blocked ends after eight
            // attempts and not in an endless wait.
            continue;
        }
        // Without the button the seller has already walked on; the attempt is spent and the next
        // one follows him.
        if (journey.isShowing("btn_caiji")) {
            journey.tap("btn_caiji");
            journey.runFor(0.3f);
        }
    }
    // The loop also ends when its attempts run out, and this tells the two endings apart.
    ASSERT_TRUE(Journey::isOpen(UINAME::NewTalkToNpc));
    journey.waitForTouches();
    journey.runFor(0.6f);
    talking::choose(journey, "交易动物");
    ASSERT_TRUE(Journey::isOpen(UINAME::AnimalShop));
    journey.waitForTouches();
}

void buyTheCat(Journey& journey) {
    openAnimalShop(journey, kPetSellerId);
    ASSERT_EQ(journey.textOf("text_name"), "狸花猫") << "the cheapest pet comes first";
    // Only the toasts of the purchase should be left for the check below.
    journey.takeToasts();
    journey.tap("img_buy");
    journey.runFor(0.6f);
    journey.settle();
    EXPECT_THAT(journey.takeToasts(), testing::Contains("获得了狸花猫。"));
    // Exactly one follower is expected, so the avatar must come here without a pet.
    ASSERT_EQ(Player::instance->followPets.size(), 1u);
    // Closes the shop first: the answer that ends the talk belongs to the conversation beneath it.
    journey.tap(Vec2{20, 20});
    journey.settle();
    talking::choose(journey, "没事儿");
    // Round the pet seller, who waits where the avatar talked to him.
    journey.walkTo({52, 17});
}

void openTheCatHouse(Journey& journey) {
    // From any side that the cat, wandering its yard, leaves free.
    journey.take(kCatHouse);
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::AnimalHouse); }));
    journey.settle();
    journey.waitForTouches();
}

void baitTheRod(Journey& journey) {
    journey.tap("btn_beibao");
    // The `uniqueId` of the stack serves as its slot number: it gives both the page and the tag of
    // the cell. With twenty slots a page, slot 25 would be on page 25 / 20 = 1, behind "pageBtn1".
    const int slot = Backpack::instance->getItemListByItemId(kWorm).at(0)->uniqueId;
    // A fuller backpack shows the worms on a later page.
    journey.tap(fmt::format("pageBtn{}", slot / BagView::kSlotsPerPage));
    journey.tap(*journey.showing("scroll").childByTag(slot));
    journey.tap("Image_use");
    // Takes the first entry of the list that "Image_use" opens for the worms.
    journey.tap(*journey.showing("ScrollView_dy").children().front());
    journey.tap("closeBtn");
    journey.settle();
}

void pressTool(Journey& journey) {
    journey.waitForTouches();
    journey.hold("Image_gongjubg", 0);
    journey.runFor(0.6f);
    journey.settle();
}

// Returns while the bite is showing and the line is still out, so the caller's next press reels
// in.
void castAndWaitForTheBite(Journey& journey) {
    pressTool(journey);
    ASSERT_EQ(Player::instance->state, Player::PlayerState::FISHING);
    ASSERT_TRUE(journey.waitUntil([] { return Player::instance->fishBiteShown; }, 60 * 10));
}

bool landAFish(Journey& journey) {
    castAndWaitForTheBite(journey);
    pressTool(journey);
    // The fish button is tapped only while the struggle lasts. If the press did not start one, the
    // loop is skipped; forty taps are the most it makes.
    for (int taps = 0; taps < 40 && Player::instance->state == Player::PlayerState::FISHING_PROGRESS; ++taps) {
        journey.tap("fishIcon");
    }
    // The result is read before time runs on, while its picture is still on the screen. The
    // picture tells success from failure, so its mere presence is not enough.
    const bool landed = journey.isShowing("fishBar/fishResult") &&
                        journey.showing<ui::Image>("fishBar/fishResult").frame()->name == "mainUI/success.png";
    journey.runFor(1.5f);
    journey.settle();
    return landed;
}

}  // namespace kyv::errands
