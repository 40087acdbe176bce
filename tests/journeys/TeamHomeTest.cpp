#include <cstdlib>
#include <ctime>

#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "engine/core/Clock.h"
#include "engine/io/Json.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Text.h"
#include "server/rules/world/World.h"
#include "systems/team/SocializeSystem.h"
#include "systems/visits/VisitSystem.h"
#include "tests/journeys/Teammates.h"
#include "views/social/TeamNoticeView.h"
#include "world/GameMap.h"
#include "world/objects/nature/Tree.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;

/// A neighbour whom the journey plays: a new teammate of a neighbour is close enough at once for the first grant.
constexpr const char* kHomeNeighbour = "neighbour-1";
constexpr int kGuestsAxe = 3001;
constexpr int kGuestsHoe = 2001;
constexpr int kGuestsWood = 12001;

/// The other player's figure in the team's home, where it stands. The map takes the nodes of figures out of view off
/// its node, so the figure's recorded map is the one that counts.
std::optional<Vec2> seenAtHome(int userId) {
    const Npc* avatar = MainGame::instance->getOtherPlayer(userId);
    return avatar && avatar->parentMap && avatar->parentMap->mapId == teammates::kTeamHomeMapId
               ? std::optional(avatar->getPos())
               : std::nullopt;
}

/// The grown timber tree of the current map that stands nearest the avatar, and its cell.
MapCell nearestTimber() {
    const GameMap& map = *Journey::game().currentMap;
    std::optional<MapCell> best;
    float nearest = std::numeric_limits<float>::max();
    for (const auto& [id, object] : map.objectsOf(MapObjectKind::Tree)) {
        const auto* tree = dynamic_cast<const Tree*>(object.get());
        if (!tree || tree->treeType / 1000 != 18 || !tree->isMaxStage()) {
            continue;
        }
        const MapCell cell = reach::cellAt(tree->getPos());
        if (const float distance = tree->getPos().distanceTo(Player::instance->pos); distance < nearest) {
            nearest = distance;
            best = cell;
        }
    }
    if (!best) {
        throw std::runtime_error("no grown tree stands on this map");
    }
    return *best;
}

/// The trees that the account's town holds, as its saves have them.
std::size_t treesOfTown(Journey& journey, std::string_view account) {
    std::size_t count = 0;
    journey.server().act(account, [&](server::Request& request) {
        count = server::readMap(request, teammates::kTownMapId).trees.size();
    });
    return count;
}

/// The texts that the question of the notice shows.
std::vector<std::string> questionOf(TeamNoticeView& notice) {
    std::vector<std::string> texts;
    for (const Ref<Node>& child : notice.widget<Node>("invate").children()) {
        if (const auto* text = dynamic_cast<const ui::Text*>(child.get())) {
            texts.push_back(text->string());
        }
    }
    return texts;
}

/// Whether the other player's figure shows the party's icon, with its picture.
bool showsThePartyIcon(int userId) {
    const Npc* avatar = MainGame::instance->getOtherPlayer(userId);
    return avatar && avatar->partyIcon && avatar->partyIcon->isVisible() && avatar->partyIcon->frame();
}

/// Uses the mirror, and says yes to its question.
void lookInto(Journey& journey, MapCell mirror) {
    journey.approach(mirror);
    journey.take(mirror);
    ASSERT_TRUE(Journey::isOpen(UINAME::TeamNotice));
    journey.waitForTouches();
    EXPECT_THAT(questionOf(Journey::view<TeamNoticeView>(UINAME::TeamNotice)), testing::Contains("是否传送？"));
    journey.snapshot("mirror");
    journey.tap("yes_btn");
    journey.settle();
    journey.waitUntilLoaded();
    journey.settle();
}

TEST_F(Journey, TeamHome) {
    setenv("TZ", "CST-8", 1);
    tzset();
    enterFarm();
    neighboursOff();
    Peer& mate = peer(kHomeNeighbour);
    teammates::becomeFriends(*this, mate);

    teammates::walkIntoTheHome(*this);
    snapshot("home");
    teammates::openTheTeamPanel(*this);
    teammates::inviteIntoTheTeam(*this, mate);
    EXPECT_THAT(SocializeSystem::instance->memberIds, testing::Contains(mate.userId()));
    teammates::closeTheTeamScreens(*this);

    // The other comes in through its own gathering place, and walks where it goes.
    teammates::walkPeerIntoTheHome(*this, mate);
    ASSERT_TRUE(waitUntil([&] { return seenAtHome(mate.userId()).has_value(); }));
    const Vec2 there = reach::centreOf({28, 40});
    mate.send("0001 " + teammates::pointOf({28, 40}));
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<Vec2> at = seenAtHome(mate.userId());
        return at && at->distanceTo(there) < 8;
    })) << seenAtHome(mate.userId()).value_or(Vec2{});
    EXPECT_TRUE(
        game().getMapById(teammates::kTeamHomeMapId)->objectsOf(MapObjectKind::Npc).contains(30000 + mate.userId()));
    walkTo({26, 40});
    snapshot("teammate");

    // A party for tomorrow at 19, with the first level's dishes, the new account's baked potatoes; the other says yes,
    // and while the party runs its figure shows the party's icon.
    teammates::openTheTeamPanel(*this);
    teammates::planAParty(*this, mate, 2, 2);
    ASSERT_EQ(SocializeSystem::instance->parties.size(), 1u);
    teammates::closeTheTeamScreens(*this);
    walkTo({26, 40});
    ASSERT_NE(game().getOtherPlayer(mate.userId()), nullptr) << "the teammate's figure, before the party";
    EXPECT_FALSE(showsThePartyIcon(mate.userId())) << "before the party";

    const std::int64_t start = SocializeSystem::instance->parties.front().start;
    skipTime(std::chrono::seconds(start) - std::chrono::milliseconds(Clock::millis()) + 1s);
    step(3);
    settle();
    EXPECT_TRUE(showsThePartyIcon(mate.userId())) << "during the party";
    snapshot("party");
    skipTime(1h + 1min);
    step(3);
    settle();
    ASSERT_NE(game().getOtherPlayer(mate.userId()), nullptr) << "the teammate's figure, after the party";
    EXPECT_FALSE(showsThePartyIcon(mate.userId())) << "after the party";
    EXPECT_TRUE(SocializeSystem::instance->parties.empty());

    // The other lets the player gather in its home, and the player looks into its mirror.
    mate.send(fmt::format("0269 {},LEVEL_2,1", game().userId));
    lookInto(*this, teammates::kSecondMirror);
    EXPECT_TRUE(SocializeSystem::instance->isGuest());
    EXPECT_EQ(VisitSystem::instance->getVisitedUserId(), mate.userId());
    EXPECT_EQ(game().getCurrentMapId(), teammates::kTeamHomeMapId);
    snapshot("guest");

    // Its home, then its town, where the grant lets the player fell a tree of the other's and keep the wood; the hoe
    // changes nothing of another's town.
    teammates::walkOutOfTheHome(*this);
    EXPECT_TRUE(SocializeSystem::instance->isGuest()) << "in the other's town";
    snapshot("guest-town");
    const std::size_t trees = treesOfTown(*this, kHomeNeighbour);
    const std::size_t ownTrees = treesOfTown(*this, kAccount);
    const int wood = inBackpack(kGuestsWood);
    const MapCell tree = nearestTimber();
    approach(tree);
    for (int blow = 0; blow < 10 && game().currentMap->getMapBlock(tree.col, tree.row)->tileType == TileType::Tree;
         ++blow) {
        selectTool(kGuestsAxe).useOn(tree);
    }
    runFor(3);
    settle();
    EXPECT_EQ(treesOfTown(*this, kHomeNeighbour), trees - 1) << "the other's tree";
    EXPECT_EQ(treesOfTown(*this, kAccount), ownTrees);
    EXPECT_TRUE(waitUntil([&] { return inBackpack(kGuestsWood) > wood; })) << "the wood flies to the player";
    takeToasts();
    selectTool(kGuestsHoe);
    useTool();
    EXPECT_THAT(takeToasts(), testing::Contains("无法在他人城镇使用！"));

    // And home again, by the other's gathering place.
    walkTo(teammates::kBelowTheGatheringPlace);
    walkTo({teammates::kBelowTheGatheringPlace.col, teammates::kBelowTheGatheringPlace.row - 1});
    face(Direction::Up);
    ASSERT_TRUE(waitUntil([] { return Journey::isOpen(UINAME::CommomPop); }));
    waitForTouches();
    snapshot("leave");
    tap("btn_yes");
    settle();
    waitUntilLoaded();
    settle();
    EXPECT_FALSE(SocializeSystem::instance->isGuest());

    logInAgain();
    EXPECT_FALSE(SocializeSystem::instance->isGuest());
    EXPECT_THAT(SocializeSystem::instance->memberIds, testing::Contains(mate.userId()));
}

class TeamHomeInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(TeamHomeInAWindow, ShowsTheHome) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    teammates::walkIntoTheHome(*this);
    runFor(2);
    snapshot("arrival");
    walkTo({teammates::kCheckIn.col, teammates::kCheckIn.row + 2});
    snapshot("check-in");
    walkTo({teammates::kSecondMirror.col, teammates::kSecondMirror.row + 2});
    snapshot("cottages");

    logInAgain();
    EXPECT_EQ(game().getCurrentMapId(), teammates::kTeamHomeMapId) << "where the player stood";
}

INSTANTIATE_TEST_SUITE_P(Aspects, TeamHomeInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
