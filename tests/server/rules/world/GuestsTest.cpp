/*
 * Plays two accounts against one server: the host, driven by act, ask and get, and the guest,
 * driven through local under kTeammate. SetUp puts both in one team and stands the guest on the
 * host's farm. A test then sets the guest's grants, has the guest use an item, and compares the
 * frames answered, the latest refusal and what the two worlds and backpacks hold. The host's farm
 * is read with blockAt and the guest's own with inGuestsOwnWorld, so a change that lands in the
 * wrong world shows.
 */
#include "server/rules/snares/Snares.h"
#include "server/rules/social/Home.h"
#include "server/rules/social/Team.h"
#include "server/rules/world/Guests.h"
#include "tests/support/server/WorldTest.h"

namespace server {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

constexpr const char* kTeammate = "teammate";
constexpr int kPickaxe = 1001, kHoe = 2001, kAxe = 3001, kCan = 4001, kRod = 5001, kCage = 6001, kSickle = 7001;
constexpr int kShovel = 13001, kCarrotSeed = 8006, kWorm = 46001, kOrnament = 26002, kTrap = 65001;
// The tests rely on what the starting farm has here: kGrass has to hold grass in both accounts'
// worlds, and kField has to be bare, since it is checked for Occupant::None after refused uses.
constexpr Cell kMaple{55, 22}, kRock{53, 20}, kGrass{53, 18}, kPond{48, 19}, kField{57, 17};
// Matches an answer of exactly this one frame, so a refused use that also sent some other frame
// would fail.
const auto kRefused = ElementsAre("0003 ERROR");

/// The farmer's teammate walks the farmer's home as a guest, with the grants that a test gives it.
class Guests : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        local->ask(kTeammate, "0071 ");
        act([&](Request& request) { host = request.userId(); });
        local->act(kTeammate, [&](Request& request) { guest = request.userId(); });
        act([&](Request& request) {
            // The host's team is copied, given both members and written to each account, because
            // each account holds its own TeamState. Both ids have to be read before this step.
            TeamState team = request.read<TeamState>();
            team.members = {host, guest};
            for (const int member : team.members) {
                request.onAccount(member).edit<TeamState>() = team;
            }
        });
        // Comes last, as it needs the host's id and the team already written. Cell (52, 19) lies
        // within five columns and three rows of each of the five cells named above.
        local->act(kTeammate, [&](Request& request) {
            becomeTeammateGuest(request, host);
            movePlayer(request, Point::centreOf(kFarm, {52, 19}));
        });
    }

    // Replaces the guest's whole list rather than adding to it, so grant({}) withdraws everything.
    // The list is kept on the host's account, under the guest's user id.
    void grant(const std::vector<std::string>& grants) {
        act([&](Request& request) { request.edit<TeamFellows>().grants[guest] = grants; });
    }
    /// The guest uses one of the item, with bait if it takes some.
    Frames guestUses(int itemId, Cell cell, Facing facing = Facing::Up) {
        int slot = 0;
        local->act(kTeammate, [&](Request& request) {
            std::ignore = give(request, itemId, 1);
            Backpack& backpack = request.edit<Backpack>();
            // Leaves slot at the first place that holds the item. The search ends only at a match,
            // so it depends on give having put the item in the backpack.
            while (!(backpack.at(slot) && backpack.at(slot)->itemId == itemId)) {
                ++slot;
            }
            // The bait is set straight on the stack in the slot, so no test has to fit it by a
            // command first.
            if (itemId == kRod || itemId == kCage) {
                backpack.at(slot)->bait = Stack::Bait{kWorm, 3, 1};
            }
        });
        // The backpack counts slots from zero and the command from one: an item found in slot 0
        // and used on kGrass is sent as "0003 1,53,18," and the facing's number.
        return local->ask(kTeammate,
                          fmt::format("0003 {},{},{},{}", slot + 1, cell.col, cell.row, static_cast<int>(facing)));
    }
    // guestUses itself adds one of the item before using it, so tests compare counts taken around
    // a step instead of expecting a fixed total.
    int guestHolds(int itemId) {
        int count = 0;
        local->act(kTeammate, [&](Request& request) { count = request.read<Backpack>().count(itemId); });
        return count;
    }
    Occupant inGuestsOwnWorld(Cell cell) {
        Occupant occupant{};
        // The grid is built from a request of the guest's account, which gives the guest's own
        // farm even while the guest is walking the host's.
        local->act(kTeammate, [&](Request& request) { occupant = Grid(request, kFarm).at(cell).occupant; });
        return occupant;
    }
    // Gives the newest refusal of the server, whichever account caused it, so it has to be read
    // right after the request in question. With no refusals it gives an empty text, which fails a
    // HasSubstr check instead of calling back() on an empty list.
    std::string lastRefusal() const {
        const std::vector<std::string> refusals = local->refusals();
        return refusals.empty() ? "" : refusals.back();
    }

    int host = 0;
    int guest = 0;
};

// The grants as the permission screens word them: gathering at the second level, fishing and cages at the third.
TEST_F(Guests, EachToolNeedsTheGrantThatTheScreensNameForIt) {
    struct Case {
        int tool;
        Cell cell;
        const char* needed;
    };
    // The two cases on kPond run with the rod first, since the cage leaves that cell occupied.
    const Case cases[] = {{kAxe, kMaple, "LEVEL_2"},
                          {kPickaxe, kRock, "LEVEL_2"},
                          {kSickle, kGrass, "LEVEL_2"},
                          {kRod, kPond, "LEVEL_3"},
                          {kCage, kPond, "LEVEL_3"}};
    for (const auto& [tool, cell, needed] : cases) {
        SCOPED_TRACE(tool);
        // Each tool is tried with no grants, then with every grant but the needed one, then with
        // the needed one alone. The allowed use has to come last, because it may change the cell
        // that the refused ones were tried on.
        grant({});
        EXPECT_THAT(guestUses(tool, cell), kRefused);
        EXPECT_THAT(lastRefusal(), HasSubstr("has not granted"));
        std::vector<std::string> others;
        others.reserve(TeamFellows::kPermissions.size());
        for (const std::string_view permission : TeamFellows::kPermissions) {
            if (permission != needed) {
                others.emplace_back(permission);
            }
        }
        grant(others);
        EXPECT_THAT(guestUses(tool, cell), kRefused) << "every grant but " << needed;
        grant({needed});
        // The frames of a successful use differ from tool to tool, so only the absence of the
        // refusal is checked.
        EXPECT_THAT(guestUses(tool, cell), Not(Contains("0003 ERROR")));
    }
}

TEST_F(Guests, GatheringChangesTheHostsWorldAndPaysTheGuest) {
    grant({"LEVEL_2"});
    // Read before the cut: the frame names the grass by this id, and afterwards the cell no longer
    // holds it.
    const int grass = blockAt(kGrass).id;
    EXPECT_THAT(guestUses(kSickle, kGrass), Contains(fmt::format("0241 6,5,{},{}", grass, guest)));
    EXPECT_NE(blockAt(kGrass).occupant, Occupant::Grass) << "the host's grass is cut";
    EXPECT_EQ(inGuestsOwnWorld(kGrass), Occupant::Grass) << "and the guest's own stands";

    // The drop lies on the host's farm and is listed to the host, but carries the guest's user id
    // as its owner.
    const Json drops = get("0030 5");
    ASSERT_EQ(drops.items().size(), 1U);
    const Json& drop = drops.items().front();
    EXPECT_EQ(drop["userId"].asInt(), guest);
    const int itemId = drop["item"]["itemId"].asInt();
    // Both players send this same command, so only the account asking can decide who gets the
    // drop. The host tries first, while the drop is still there to be taken.
    const std::string pickUp = fmt::format("0004 {}", drop["id"].asInt());
    ask(pickUp);
    EXPECT_THAT(lastRefusal(), HasSubstr("another player's"));
    EXPECT_EQ(inBackpack(itemId), 0) << "the host picks up none of it";
    local->ask(kTeammate, pickUp);
    EXPECT_EQ(guestHolds(itemId), drop["item"]["amount"].asInt());
    EXPECT_THAT(get("0030 5").items(), IsEmpty());
}

TEST_F(Guests, AMirrorOfTheTeamHomeLetsTheGrantsWork) {
    local->act(kTeammate, [&](Request& request) {
        // The visit that SetUp began is ended first, so that the guest can be on the host's farm
        // only through the 0272 command below.
        leaveAsGuest(request);
        movePlayer(request, Point::centreOf(kTeamHomeMapId, {23, 45}));
    });
    EXPECT_THAT(local->ask(kTeammate, fmt::format("0272 {}", host)), ElementsAre("0272 OK"));
    local->act(kTeammate, [&](Request& request) { movePlayer(request, Point::centreOf(kFarm, {52, 19})); });
    grant({"LEVEL_2"});
    EXPECT_THAT(guestUses(kSickle, kGrass), Contains(StartsWith("0241 ")));
    EXPECT_NE(blockAt(kGrass).occupant, Occupant::Grass);
}

TEST_F(Guests, ACageOfTheGuestStandsInTheHostsWorldAndOnlyTheGuestTakesItOut) {
    grant({"LEVEL_3"});
    const Frames thrown = guestUses(kCage, kPond);
    ASSERT_THAT(thrown, ElementsAre(StartsWith("0033 ")));
    // The frame is a four-digit code, a space and the JSON, so the JSON begins at the sixth
    // character, index 5.
    const int id = Json::parse(thrown[0].substr(5))["id"].asInt();
    EXPECT_EQ(blockAt(kPond).occupant, Occupant::CrabCage) << "in the host's pond";
    EXPECT_NE(inGuestsOwnWorld(kPond), Occupant::CrabCage);
    EXPECT_EQ(get("0034 5").items().size(), 1U) << "the host is shown it";

    const std::string takeOut = fmt::format("0012 {}", id);
    EXPECT_THAT(ask(takeOut), ElementsAre("0012 ERROR"));
    EXPECT_THAT(lastRefusal(), HasSubstr("another player's"));
    // Counted after the cage was thrown, so taking it out has to raise the count by exactly one.
    const int cages = guestHolds(kCage);
    EXPECT_THAT(local->ask(kTeammate, takeOut), ElementsAre(StartsWith(fmt::format("0012 {},", id))));
    EXPECT_EQ(guestHolds(kCage), cages + 1);
    EXPECT_NE(blockAt(kPond).occupant, Occupant::CrabCage);
}

// The grant is checked again when the guest takes a cage or trap out: while it is withdrawn, what the guest set stays
// where it was set.
TEST_F(Guests, TakingACageOrTrapOutNeedsTheGrantStill) {
    struct Case {
        const char* what;
        std::vector<std::string> grants;
        bool taken;
    };
    const Case cases[] = {
        {"cage", {}, false}, {"cage", {"LEVEL_2", "LEVEL_4", "LEVEL_5"}, false}, {"cage", {"LEVEL_3"}, true},
        {"trap", {}, false}, {"trap", {"LEVEL_2", "LEVEL_4", "LEVEL_5"}, false}, {"trap", {"LEVEL_3"}, true}};
    for (const Case& test : cases) {
        const bool cage = std::string_view(test.what) == "cage";
        // The number of grants tells the cases of one kind apart in a failure: 0, 3 and 1.
        SCOPED_TRACE(fmt::format("{} with {} grants", test.what, test.grants.size()));
        int id = 0;
        // The cage or trap is written straight into the host's snares with the guest as its owner.
        // No grant is needed to set it up, so the grants under test bear on taking it out alone.
        act([&](Request& request) {
            Snares& snares = request.edit<Snares>();
            if (cage) {
                id = addThing(snares.cages, SetCage{.itemId = kCage,
                                                    .mapId = kFarm,
                                                    .cell = kPond,
                                                    .start = request.now,
                                                    .capacity = 3,
                                                    .bait = Stack::Bait{kWorm, 2, 1},
                                                    .owner = guest});
            } else {
                id = addThing(snares.traps, SetTrap{.itemId = kTrap,
                                                    .mapId = kFarm,
                                                    .cell = kField,
                                                    .catches = {},
                                                    .bait = std::nullopt,
                                                    .owner = guest});
            }
        });
        const int itemId = cage ? kCage : kTrap;
        const int held = guestHolds(itemId);
        grant(test.grants);
        const std::string command = cage ? "0012" : "0255";
        const Frames answer = local->ask(kTeammate, fmt::format("{} {}", command, id));
        int left = 0;
        act([&](Request& request) {
            const Snares& snares = request.read<Snares>();
            // Ids are unique keys, so this is 1 while the thing is still set and 0 once it has
            // been taken out.
            left = static_cast<int>(cage ? snares.cages.count(id) : snares.traps.count(id));
        });
        if (test.taken) {
            EXPECT_THAT(answer, Contains(StartsWith(fmt::format("{} {}", command, id))));
            EXPECT_EQ(left, 0);
            EXPECT_EQ(guestHolds(itemId), held + 1);
        } else {
            EXPECT_THAT(answer, ElementsAre(command + " ERROR"));
            EXPECT_THAT(lastRefusal(), HasSubstr("has not granted LEVEL_3"));
            EXPECT_EQ(left, 1) << "it stays where it was set";
            EXPECT_EQ(guestHolds(itemId), held);
            // A refused thing is still standing, so it is removed by hand to leave the cell free
            // for the next case. In the other branch the guest has already taken it.
            act([&](Request& request) {
                Snares& snares = request.edit<Snares>();
                if (cage) {
                    snares.cages.erase(id);
                } else {
                    snares.traps.erase(id);
                }
            });
        }
    }
}

// Mend 6 leaves the guest nothing else: no hoe, can or seed, and nothing for a visitor from the dock.
TEST_F(Guests, WhatNoGrantAllowsChangesNothing) {
    grant({"LEVEL_2", "LEVEL_3", "LEVEL_4", "LEVEL_5"});
    for (const int item : {kHoe, kCan, kCarrotSeed}) {
        SCOPED_TRACE(item);
        EXPECT_THAT(guestUses(item, kField), kRefused);
        EXPECT_THAT(lastRefusal(), HasSubstr("may not use that"));
    }
    EXPECT_EQ(blockAt(kField).occupant, Occupant::None);

    // The grants stay as they were and only the way of entering changes: as a plain guest, the
    // same player on the same farm is refused the sickle.
    local->act(kTeammate, [&](Request& request) {
        leaveAsGuest(request);
        becomeGuest(request, host);
    });
    EXPECT_THAT(guestUses(kSickle, kGrass), kRefused);
    EXPECT_THAT(lastRefusal(), HasSubstr("changes nothing"));
    EXPECT_EQ(blockAt(kGrass).occupant, Occupant::Grass);

    // Nor once the guest has left the team.
    local->act(kTeammate, [&](Request& request) { becomeTeammateGuest(request, host); });
    // Each account is given a team of itself alone. The grants are not touched, so the refusal
    // below shows that they count only between members of one team.
    act([&](Request& request) {
        for (const int member : {host, guest}) {
            request.onAccount(member).edit<TeamState>().members = {member};
        }
    });
    EXPECT_THAT(guestUses(kSickle, kGrass), kRefused);
    EXPECT_EQ(blockAt(kGrass).occupant, Occupant::Grass);
}

TEST_F(Guests, WhatADecoratingGuestTakesUpGoesToTheHostsRecycleBox) {
    grant({"LEVEL_3"});
    EXPECT_THAT(guestUses(kOrnament, kField), kRefused) << "decorating is the fourth level";
    grant({"LEVEL_4"});
    // The local variable hides the method of the same name, hence the this-> here and in the check
    // below.
    const int beauty = this->beauty();
    const int ornaments = guestHolds(kOrnament);
    EXPECT_THAT(guestUses(kOrnament, kField), Contains(HasSubstr(fmt::format("\"ownerId\":{}", guest))));
    EXPECT_EQ(guestHolds(kOrnament), ornaments) << "one given, one placed";
    EXPECT_EQ(blockAt(kField).occupant, Occupant::Building);
    EXPECT_EQ(this->beauty(), beauty);
    const std::string listed = ask("0036 5,22").at(0);
    EXPECT_THAT(listed, HasSubstr(fmt::format("\"typeId\":{},\"moveLock\":false,\"beauty\":0,\"ownerId\":{}", kOrnament,
                                              guest)));

    // A shovel takes up only what the guest placed: the mailbox and the grass are refused, and the
    // ornament on kField is then dug up by the same guest with the same grant.
    EXPECT_THAT(guestUses(kShovel, {48, 15}), kRefused) << "the host's mailbox";
    EXPECT_THAT(lastRefusal(), HasSubstr("did not place"));
    EXPECT_THAT(guestUses(kShovel, kGrass), kRefused);
    const Frames dug = guestUses(kShovel, kField);
    EXPECT_THAT(dug, Contains(StartsWith("0245 ")));
    EXPECT_EQ(blockAt(kField).occupant, Occupant::None);
    EXPECT_THAT(get("0030 5").items(), IsEmpty()) << "nothing falls for the guest";
    EXPECT_EQ(guestHolds(kOrnament), ornaments);

    // Read as the host: the ornament went to the host's box with the guest as its source, while
    // the guest's count stayed the same. Taking entry 1 out then moves it into the host's
    // backpack.
    const Json recycled = get("0280 ");
    ASSERT_EQ(recycled.items().size(), 1U);
    EXPECT_EQ(recycled[0]["sourceId"].asInt(), guest);
    EXPECT_EQ(recycled[0]["item"]["itemId"].asInt(), kOrnament);
    EXPECT_THAT(ask("0307 1"), ElementsAre(R"(0307 {"id":1})"));
    EXPECT_EQ(inBackpack(kOrnament), 1);
}

}  // namespace
}  // namespace server
