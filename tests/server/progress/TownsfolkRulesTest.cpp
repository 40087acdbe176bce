#include <gmock/gmock.h>

#include "engine/core/Clock.h"
#include "server/LocalServer.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using Frames = std::vector<std::string>;
using engine::Json;

/// On the sample's townsfolk: residents 1 and 2 at home on map 6.
class TownsfolkRules : public testing::Test {
protected:
    TownsfolkRules() {
        engine::Clock::drive(1'767'578'400'000'000);
        restart();
    }
    void TearDown() override { EXPECT_EQ(server->problems(), Frames{}); }

    void restart() {
        server.reset();
        Options options;
        options.dataFolder = folder.path();
        server.emplace(options);
    }
    Frames ask(std::string_view frame) { return server->ask("ann", frame); }
    Json resident(int id) {
        const Frames answer = ask("0037 ");
        const Json list = Json::parse(answer.at(0).substr(5));
        for (const Json& row : list.items()) {
            if (row["id"].asInt() == id) {
                return row;
            }
        }
        return {};
    }

    test::TemporaryFolder folder;
    std::optional<LocalServer> server;
};

TEST_F(TownsfolkRules, ANewAccountFindsEveryResidentAtHome) {
    const Json first = resident(1);
    EXPECT_EQ(first["approve"].asInt(), 0);
    EXPECT_EQ(first["talkProgress"].asInt(), 0) << "the client keeps the table's script";
    EXPECT_EQ(first["npcPosition"]["mapIndex"].asInt(), 6);
    EXPECT_EQ(first["npcPosition"]["mapPosition"]["x"].asInt(), 20);
    EXPECT_EQ(first["npcPosition"]["mapPosition"]["y"].asInt(), 20);
    EXPECT_EQ(first["approveGiftMap"].size(), 3U) << "every favour reward is still to come";
    EXPECT_FALSE(resident(2).isNull());
}

TEST_F(TownsfolkRules, ChatRaisesFavourOnceADayAndProgressIsKept) {
    constexpr std::int64_t kDay = 86'400'000;
    EXPECT_EQ(ask("0038 1"), Frames{});
    ask("0038 1");
    EXPECT_EQ(resident(1)["approve"].asInt(), 1);
    EXPECT_EQ(resident(1)["lastTalkTime"].asInt64(), 1'767'578'400'000 / kDay * kDay);

    engine::Clock::advance(std::chrono::hours(22));
    ask("0038 1");
    EXPECT_EQ(resident(1)["approve"].asInt(), 2) << "a new UTC day";

    ask("0090 2,205");
    restart();
    EXPECT_EQ(resident(2)["talkProgress"].asInt(), 205);
    EXPECT_EQ(resident(1)["approve"].asInt(), 2);
}

TEST_F(TownsfolkRules, AnUnknownResidentChangesNothing) {
    const Json before = Json::parse(ask("0037 ").at(0).substr(5));
    ask("0038 77");
    ask("0090 3,5");
    EXPECT_EQ(Json::parse(ask("0037 ").at(0).substr(5)), before);
    EXPECT_EQ(server->refusals().size(), 2U);
}

}  // namespace
}  // namespace server
