/*
 * Exercises bag().use on food, books, blueprints, seeds and tools. A consumable that takes effect
 * loses one piece from its stack; a refused one stays whole, sometimes with a toast and sometimes
 * silently. Much of what decides lies in shared singletons, namely Player::instance, VisitSystem
 * and SocializeSystem, so the tests arrange their state before calling use and drain toasts and
 * frames after it.
 */
#include "actors/player/Player.h"
#include "systems/crafting/CraftManager.h"
#include "systems/team/SocializeSystem.h"
#include "systems/visits/VisitSystem.h"
#include "tests/Classes/systems/Holdings.h"

namespace kyv {
namespace {

using testing::ElementsAre;

class BackpackUse : public Holdings {
protected:
    static constexpr int kPotato = 14001;  // 30 stamina
    static constexpr int kTea = 31001;     // 20 stamina and 30 health
    static constexpr int kBook = 32001;    // 50 experience

    BackpackUse() {
        Player::instance = player;
        card.effectiveSpMax = 100;
        card.effectiveHpMax = 50;
    }

    CharacterCard& card = playAs(1);
    Ref<Player> player = make<Player>();
};

TEST_F(BackpackUse, FoodRestoresUpToTheMaximumAndIsKeptWhenItDoesNothing) {
    struct Case {
        int itemId, sp, hp, spAfter, hpAfter, left;
    };
    // The limits are 100 stamina and 50 health, so 90 + 30 stops at 100. Tea at full stamina is
    // still eaten while health is short, though the toast about full stamina appears all the same;
    // with both full the piece is kept and nothing is sent.
    for (const Case c : {Case{kPotato, 10, 0, 40, 0, 1},
                         {kPotato, 90, 0, 100, 0, 1},
                         {kPotato, 100, 0, 100, 0, 2},
                         {kTea, 100, 40, 100, 50, 1},
                         {kTea, 100, 50, 100, 50, 2}}) {
        fill({{0, 0}, {c.itemId, 2}});
        card.sp = c.sp;
        card.hp = c.hp;
        bag().use(1);
        EXPECT_EQ(std::tie(card.sp, card.hp, bag().at(1)->amount), std::tie(c.spAfter, c.hpAfter, c.left));
        EXPECT_EQ(sent(), c.left == 1 ? Frames{"0003 2,0,0,0"} : Frames{});
        EXPECT_EQ(takeToasts(), c.sp == 100 ? Texts{"体力已满，不可食用！"} : Texts{});
    }
}

TEST_F(BackpackUse, ABookTeachesTheChosenCardUntilItsLastLevel) {
    characterlevelSplit = {40, 60};
    CharacterCard& other = addCard(2);
    fill({{kBook, 2}});
    bag().use(0, &other);
    bag().use(0, &other);
    // The 50 points first pay the 40 for level 1, which leaves 10 on level 2, the last one here.
    // The second book is refused and stays in the bag, and the player's own card gains nothing.
    EXPECT_EQ(std::tie(other.level, other.exp, card.exp), std::tuple(2, 10, 0));
    EXPECT_EQ(sent(), Frames{"0171 2,1"});
    EXPECT_EQ(slots(), "0:32001x1");
    EXPECT_THAT(takeToasts(), ElementsAre("人物经验已满。"));
}

TEST_F(BackpackUse, ABlueprintTeachesItsRecipesOnce) {
    // Recipe 999 does not exist and is passed over without a toast. The second use would teach
    // nothing new, so that blueprint is kept.
    templateOf(48111).values = {45, 999, 46};
    fill({{48111, 2}});
    bag().use(0);
    bag().use(0);
    EXPECT_TRUE(CraftManager::instance->getRecipe(45)->unlocked);
    EXPECT_EQ(slots(), "0:48111x1");
    EXPECT_THAT(takeToasts(), ElementsAre("学会了「石灯笼」！", "学会了「长椅」！", "已学会，不必使用！"));
}

TEST_F(BackpackUse, Refusals) {
    const auto visitTeam = [] {
        VisitSystem::instance->zovIrUveToGuest(9);
        SocializeSystem::instance->guest = true;
    };
    struct Case {
        int itemId;
        std::function<void()> arrange;
        Texts toasts;
    };
    // The loop resets stamina, cooldown and the pending reply but not the visit, so the visiting
    // cases have to stay last, with the plain visit ahead of the team ones.
    const Case cases[] = {
        {kPotato, [this] { player->coolDown = 0.1f; }, {}},
        {kPotato, [this] { player->waitingForReply = true; }, {}},
        {kPotato, [] { bag().at(0)->level = 2; }, {"城镇等级未到物品使用等级！"}},
        {kPotato, [] { bag().at(0)->locked = true; }, {"道具锁定中！"}},
        {kAxe, [this] { card.sp = 2; }, {"体力不足！"}},
        {kPotato, [] { VisitSystem::instance->zovIrUveToGuest(9); }, {}},
        {kPotato, visitTeam, {}},
        {8006, visitTeam, {"无法在他人城镇使用！"}},
        {kAxe, visitTeam, {"主人没对你开放对应权限。"}},
    };
    for (const Case& c : cases) {
        fill({{c.itemId, 1}});
        card.sp = 50;
        player->coolDown = 0;
        player->waitingForReply = false;
        waitOutThrottle();
        // Must follow fill, because two of the cases change the item lying in slot 0.
        c.arrange();
        bag().use(0);
        EXPECT_EQ(takeToasts(), c.toasts) << &c - cases;
        EXPECT_EQ(sent(), Frames{}) << &c - cases;
    }
}

TEST_F(BackpackUse, ATeamsGuestNeedsTheHomePermissionOfTheTool) {
    GameMap& map = addMap(1, 9, 9);
    game().currentMap = &map;
    player->setMap(&map);
    VisitSystem::instance->zovIrUveToGuest(9);
    SocializeSystem::instance->guest = true;
    // Builds the four level names without one of them. A refused run thus holds the other three
    // and a granted run holds the one alone, which pins each tool to a single level.
    const auto levelsBut = [](int missing) {
        std::vector<std::string> names;
        for (int level = 1; level <= 4; ++level) {
            if (level != missing) {
                names.push_back(fmt::format("LEVEL_{}", level));
            }
        }
        return names;
    };
    const Texts refused{"主人没对你开放对应权限。"};
    // Gathering (axe, pickaxe, sickle) is the second level and fishing, caging and trapping the third, as the
    // permission screens call them. 0: no permission is asked for.
    for (const auto& [itemId, level] :
         {std::pair{1001, 2}, {3001, 2}, {7001, 2}, {5001, 3}, {6001, 3}, {65001, 3}, {26001, 4}, {13001, 0}}) {
        for (const bool granted : {false, true}) {
            fill({{itemId, 1}});
            card.sp = 50;
            player->coolDown = 0;
            player->state = Player::PlayerState::IDLE;
            waitOutThrottle();
            SocializeSystem::instance->setHomePermissions(
                granted ? std::vector<std::string>{fmt::format("LEVEL_{}", level)} : levelsBut(level));
            bag().use(0);
            const Texts toasts = takeToasts();
            // Just the refusal text is counted, since a tool may have other things to say. Level 0
            // has to pass in both runs.
            EXPECT_EQ(std::ranges::count(toasts, refused[0]), !granted && level != 0 ? 1 : 0)
                << itemId << (granted ? " granted" : "");
            sent();
        }
    }
    player->setMap(nullptr);
}

}  // namespace
}  // namespace kyv
