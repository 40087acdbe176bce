/*
 * Plays the whole sample story with the game's models on one side and the local server on the
 * other, and compares what each has at the end. The fixture loads the tables, copies the starting
 * money and carries frames to and fro until both are silent. A deed is counted directly on both
 * sides, and the start and hand-in frames then pass between them as usual. A second test checks
 * that the milestones and the codex refer to missions and items that exist.
 */
#include "core/MainGame.h"
#include "server/LocalServer.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/progress/Progress.h"
#include "systems/achievements/AchievementManager.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/milestones/LiChengDataMrg.h"
#include "tests/Classes/systems/missions/MissionTable.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

using test::Frames;

/// The models and the local server on the sample's tables, with the frames carried between them by hand.
class SampleStory : public test::ModelTest {
protected:
    // The same account is used for every request, so all calls reach one saved state.
    static constexpr std::string_view kAccount = "ann";

    SampleStory() : server_(options()) {
        loadSampleData();
        // The game has to begin with the server's copper and jade, or the sums at the end would
        // differ by the starting amount.
        server_.act(kAccount, [](server::Request& request) {
            game().money = request.read<server::Town>().copper;
            game().diamond = request.read<server::Town>().jade;
        });
        // These replies come in before the state is Running, so checkMissionAutoStart(false)
        // cannot start a mission in the middle of loading.
        exchange({"0024 ", "0260 ", "0311 "});
        game().bootState = BootState::Running;
    }

    /// Until neither side has more to say.
    void exchange(Frames requests) {
        // A reply can make the models send something new, so the loop takes whatever sent() holds
        // after each round and ends when that is empty.
        for (; !requests.empty(); requests = sent()) {
            for (const std::string& request : requests) {
                for (const std::string& reply : server_.ask(kAccount, request)) {
                    // A new level would open its screen.
                    if (!reply.starts_with("0318")) {
                        receive(reply);
                    }
                }
            }
        }
    }

    /// Both sides count the whole of an objective, as they do when it is played.
    void fulfil(const MissionObjective& objective) {
        const int amount = static_cast<int>(objective.amount);
        // The server counts the deed before any frame is exchanged. The client may ask for the
        // hand-in as soon as its own count is full, and the server must know of the deed by then.
        server_.act(kAccount, [&](server::Request& request) {
            // The cast works because the objective's completeType and the server's Deed use the
            // same numbers.
            report(request, static_cast<server::Deed>(objective.completeType), objective.data, amount);
        });
        MissionSystem::instance->genericIdCountPair(objective.completeType, objective.data, amount);
        exchange(sent());
    }

    server::Options options() {
        server::Options result;
        result.dataFolder = saves_.path();
        return result;
    }

    // Must stay above server_. Members are built in the order of their declaration, and options()
    // reads this path while server_ is being built. The folder also outlives the server, as
    // destruction runs the other way.
    test::TemporaryFolder saves_;
    server::LocalServer server_;
};

TEST_F(SampleStory, EveryMissionIsReachedAndBothSidesPayTheSame) {
    MissionSystem& missions = *MissionSystem::instance;
    missions.checkMissionAutoStart(true);
    exchange(sent());
    // A mission needs at most two rounds, one to take it and one to play it; ten missions would
    // get twenty. The limit ends the loop if a mission gets stuck, and the check of the finished
    // list then shows which one.
    for (std::size_t round = 0; round < 2 * missions.getAllList().size(); ++round) {
        // What starts by itself is played first; then the offers of the townsfolk are taken.
        if (missions.getActiveList().empty()) {
            const std::vector<Mission*> offered = missions.getStartableMissionList();
            // Nothing is running and nothing is on offer, so the story is over.
            if (offered.empty()) {
                break;
            }
            missions.startMission(offered.front()->missionId);
            exchange(sent());
            // The mission just taken is played in the next round, when it is in the active list.
            continue;
        }
        // This refers to the mission itself and not to its place in the list, so it can still be
        // read after fulfil() has moved it to the finished ones.
        const Mission& mission = *missions.getActiveList().front();
        for (const MissionObjective& objective : mission.objectives) {
            fulfil(objective);
        }
        // A resident's mission ends where its finish script hands it in.
        if (!mission.autoFinish && missions.isMissionCompletable(mission.missionId)) {
            // Missions with autoFinish are not handed in here, because they ask for it themselves
            // as soon as the last objective is full.
            missions.completeMission(mission.missionId);
            exchange(sent());
        }
    }
    // The two lists must agree in order as well as in content.
    EXPECT_EQ(test::idsOf(missions.getFinishedList()), test::idsOf(missions.getAllList()));
    // Equal results are not enough: the server must not have refused a request or noted a problem
    // on the way.
    EXPECT_EQ(server_.refusals(), Frames{});
    EXPECT_EQ(server_.problems(), Frames{});

    server_.act(kAccount, [](server::Request& request) {
        EXPECT_EQ(game().money, request.read<server::Town>().copper);
        EXPECT_EQ(game().diamond, request.read<server::Town>().jade);
        EXPECT_EQ(game().townLevel, server::townLevel(request));
        // The backpacks are compared slot by slot, so both sides must also put rewards in the same
        // places. An empty slot becomes a default ItemAmount, which makes a stack on one side only
        // show up as a difference.
        for (int slot = 0; slot < Backpack::kMaxSlots; ++slot) {
            const Item* ours = Backpack::instance->at(slot);
            const server::Stack* theirs = request.read<server::Backpack>().at(slot);
            EXPECT_EQ(ours ? ItemAmount({ours->itemId, ours->amount}) : ItemAmount(),
                      theirs ? ItemAmount({theirs->itemId, theirs->amount}) : ItemAmount())
                << "slot " << slot;
        }
    });

    // The client forgets everything and is filled again from the server's finished and ongoing
    // lists. If a mission were absent from both, it would be left over here.
    missions.reset();
    exchange({"0055 ", "0057 "});
    EXPECT_TRUE(missions.getLeftList().empty());

    exchange({"0164 "});
    // The two checks go together: one achievement must be complete after the story and another
    // must not be, so an answer that marks everything would fail.
    EXPECT_TRUE(AchievementManager::instance->checkAchievementComplet(AchievementType::Farming));
    EXPECT_FALSE(AchievementManager::instance->checkAchievementComplet(AchievementType::Workshops));
}

TEST_F(SampleStory, MilestonesAndTheCodexNameWhatExists) {
    const LiChengDataMrg& milestones = *LiChengDataMrg::getInstance();
    EXPECT_EQ(milestones.mainGroupTasks.at(1).front(), 1001);
    EXPECT_EQ(milestones.branchGroupTasks.at(1), (std::vector{901, 902}));
    // Both values of the flag are checked, so a loader that gave every node the same one would
    // fail.
    EXPECT_TRUE(milestones.nodes.at(1001).noStage);
    EXPECT_FALSE(milestones.nodes.at(1003).noStage);
    // A milestone may name only missions that the loaded table has.
    for (const auto& [id, node] : milestones.nodes) {
        EXPECT_NE(MissionSystem::instance->getMissionById(id), nullptr) << id;
    }

    const CollectionSystem& codex = *CollectionSystem::instance;
    const std::vector<int> items = codex.getCollectionMission(CollectionType::Item);
    // Without this an empty codex would pass, as the loop below would check nothing.
    EXPECT_FALSE(items.empty());
    for (int id : items) {
        EXPECT_NE(ItemProvider::instance->getTemplate(id), nullptr) << id;
        // at() throws for an id that the codex lists without an entry, so such a gap fails the
        // test too.
        EXPECT_TRUE(codex.checkSourceData(codex.codexItems.at(id), id)) << id;
    }
}

}  // namespace
}  // namespace kyv
