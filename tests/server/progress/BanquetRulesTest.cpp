/*
 * Checks the banquet that a bulletin board gives: it raises the residents' favour, costs copper,
 * and can be held once per UTC day. The board is not among the sample's items, so a copy of the
 * baked content is built first, with one item added, and the server is started on it. The fixture
 * then places a board on the farm and sets two favours near the limit. Tests compare what the
 * reply tells with the favours and copper that the server holds afterwards.
 */
#include <fmt/format.h>

#include <gmock/gmock.h>

#include "engine/core/Clock.h"
#include "engine/io/Files.h"
#include "server/LocalServer.h"
#include "server/core/Disk.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/progress/Townsfolk.h"
#include "server/rules/world/World.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

namespace fs = std::filesystem;
using Frames = std::vector<std::string>;
using engine::Json;

constexpr int kBoardItem = 22999;
constexpr int kBoard = 900;
constexpr int kCost = 300;
constexpr int kFarm = 5;

/// The sample's content, with a bulletin board among the items.
fs::path withBulletinBoard(const fs::path& folder) {
    const fs::path baked = test::bakedFolder();
    for (const fs::directory_entry& entry : fs::directory_iterator(baked)) {
        // The bucket folder must be a real one. If it were linked, the new items.json would be
        // written into the shared sample content.
        if (entry.path().filename() != "bucket") {
            fs::create_symlink(entry.path(), folder / entry.path().filename());
        }
    }
    fs::create_directory(folder / "bucket");
    for (const fs::directory_entry& entry : fs::directory_iterator(baked / "bucket")) {
        if (entry.path().filename() != "items.json") {
            fs::create_symlink(entry.path(), folder / "bucket" / entry.path().filename());
        }
    }
    Json items = Json::parse(readFile(baked / "bucket/items.json").value());
    // The board's cost is the second entry of values, stored as text. The tests charge against the
    // same kCost, so the two cannot drift apart.
    items.push(Json::object({{"itemId", kBoardItem},
                             {"type", 22},
                             {"name", "告示牌"},
                             {"values", Json::array({"0", std::to_string(kCost)})},
                             {"allTags", Json::array({18})}}));
    engine::files::writeAtomically(folder / "bucket/items.json", items.dump());
    return folder;
}

/// A bulletin board on the farm of an account with a few residents.
class BanquetRules : public testing::Test {
protected:
    BanquetRules() {
        engine::Clock::drive(1'767'578'400'000'000);
        // The content folder is filled while the options are being built, so the files exist
        // before the server starts.
        server.emplace(Options{
            .dataFolder = saves.path(), .bakedFolder = withBulletinBoard(content.path()), .developerCommands = true});
        server->act("ann", [](Request& request) {
            Building board;
            board.itemId = kBoardItem;
            board.cell = {2, 2};
            editMap(request, kFarm).buildings.emplace(kBoard, board);
            // Enough for the two banquets of the first test: 1000, 700, 400.
            request.edit<Town>().copper = 1000;
            // 790 lies less than one banquet's 20 below the limit of 800, and 850 lies above it.
            request.edit<Townsfolk>().residents.at(2).favour = 790;
            request.edit<Townsfolk>().residents.at(5).favour = 850;
        });
    }
    void TearDown() override { EXPECT_EQ(server->problems(), Frames{}); }

    Frames ask(std::string_view frame) { return server->ask("ann", frame); }
    int copper() { return Json::parse(ask("0015 ").at(0).substr(5))["money"].asInt(); }
    // Copies id and favour into a plain map, which can be compared as a whole with the reply or
    // with an earlier state.
    std::map<int, int> favours() {
        std::map<int, int> favour;
        server->act("ann", [&](Request& request) {
            for (const auto& [id, resident] : request.read<Townsfolk>().residents) {
                favour[id] = resident.favour;
            }
        });
        return favour;
    }

    test::TemporaryFolder saves;
    test::TemporaryFolder content;
    std::optional<LocalServer> server;
};

TEST_F(BanquetRules, EveryResidentComesOnceADayAndTheBoardTakesItsCost) {
    const int before = copper();
    const Frames answer = ask(fmt::format("0088 {},{}", kBoard, kFarm));
    ASSERT_EQ(answer.size(), 1U);
    const Json guests = Json::parse(answer[0].substr(5));
    std::map<int, int> told;
    for (const Json& guest : guests.items()) {
        told[guest["id"].asInt()] = guest["approve"].asInt();
    }
    // Equal maps mean that the reply names the same residents as the server holds, with the favour
    // they have after the banquet.
    EXPECT_EQ(told, favours());
    EXPECT_EQ(told.at(1), 20);
    // 790 + 20 would be 810, which is cut to 800.
    EXPECT_EQ(told.at(2), 800) << "a banquet stops at 800";
    EXPECT_EQ(told.at(5), 850) << "and takes nothing away";
    EXPECT_EQ(copper(), before - kCost);

    EXPECT_EQ(ask(fmt::format("0088 {},{}", kBoard, kFarm)), Frames{"0088 ERROR"});
    EXPECT_EQ(copper(), before - kCost);
    // The driven clock starts at 02:00 UTC, so 22 hours lead exactly to midnight. The limit goes
    // by the calendar day: 24 hours need not have passed.
    engine::Clock::advance(std::chrono::hours(22));
    EXPECT_EQ(ask(fmt::format("0088 {},{}", kBoard, kFarm)).at(0).substr(0, 6), "0088 [") << "the next UTC day";
    EXPECT_EQ(favours().at(1), 40);
}

TEST_F(BanquetRules, OnlyABoardGivesOneAndOnlyToWhoCanPay) {
    const std::map<int, int> before = favours();
    server->act("ann", [](Request& request) {
        Building mailbox;
        mailbox.itemId = 22079;
        editMap(request, kFarm).buildings.emplace(kBoard + 1, mailbox);
    });
    // The first request names a building that is no board, the second an id without a building.
    // Both come while the purse still holds 1000, so money is not the reason for the refusals.
    EXPECT_EQ(ask(fmt::format("0088 {},{}", kBoard + 1, kFarm)), Frames{"0088 ERROR"});
    EXPECT_EQ(ask(fmt::format("0088 {},{}", kBoard + 2, kFarm)), Frames{"0088 ERROR"});
    server->act("ann", [](Request& request) { request.edit<Town>().copper = kCost - 1; });
    EXPECT_EQ(ask(fmt::format("0088 {},{}", kBoard, kFarm)), Frames{"0088 ERROR"});
    EXPECT_EQ(favours(), before);
    EXPECT_EQ(copper(), kCost - 1);
}

}  // namespace
}  // namespace server
