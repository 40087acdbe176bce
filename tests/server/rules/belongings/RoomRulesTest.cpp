/*
 * Drives a local server with text frames and checks who may live in which room of a private house
 * or a hotel, and what a hotel room costs. The fixture sets the clock, gives the account a second
 * card and 1,000 copper, and looks up one building of each kind. The tests place cards with 0058,
 * rent with 0109, and read the outcome back through 0082, 0119 and the purse in 0015. The server
 * keeps its state between frames, so the order of the requests within a test matters. When a test
 * ends, the server's list of malformed requests must match what that test expects.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/core/Clock.h"
#include "server/LocalServer.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/progress/Records.h"
#include "server/rules/world/Buildings.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

using Frames = std::vector<std::string>;

constexpr int kHotelTag = 17;
constexpr int kPrivateHouseTag = 5;
constexpr int kDailyPrice = 40;
constexpr std::int64_t kDay = 86'400'000;
constexpr int kGuest = 3;
/// The sample's mission that asks for a card to be given a room.
constexpr int kSettleMission = 4202;

class RoomRules : public testing::Test {
protected:
    RoomRules() {
        // The clock is driven in microseconds, while expiry times and kDay are in milliseconds.
        // Afterwards time moves when a test advances it, which lets the tests compare expiry times
        // exactly. The server member is already built when this body runs.
        engine::Clock::drive(1'767'578'400'000'000);
        act([](Request& request) {
            gainCard(request, kGuest);
            request.edit<Town>().copper = 1000;
        });
        hotel = first(kHotelTag);
        cottage = first(kPrivateHouseTag);
    }
    void TearDown() override { EXPECT_EQ(server.problems(), malformed); }

    Frames ask(const std::string& frame) { return server.ask("ann", frame); }
    void act(const std::function<void(Request&)>& rule) { server.act("ann", rule); }
    Site first(int tag) {
        Site site;
        // at throws when the town has no building with this tag, so the fixture does not go on
        // with an empty Site.
        act([&](Request& request) { site = buildingsTagged(request, tag).at(0); });
        return site;
    }
    std::string at(Site site) { return fmt::format("{},{}", site.buildingId, site.mapId); }
    // substr(5) drops the four digits of the command and the space, which leaves the JSON.
    Json rooms(Site site) { return Json::parse(ask(fmt::format("0082 {}", at(site))).at(0).substr(5)); }
    /// The hotel's answer, after its building and map.
    Json hotelRooms() {
        const std::string frame = ask(fmt::format("0119 {}", at(hotel))).at(0);
        const std::string head = fmt::format("0119 {},", at(hotel));
        EXPECT_TRUE(frame.starts_with(head)) << frame;
        return Json::parse(frame.substr(head.size()));
    }
    int copper() { return Json::parse(ask("0015 ").at(0).substr(5))["money"].asInt(); }

    // The folder is declared before the server because the server's initialiser reads its path.
    // Members are destroyed in reverse order, so the server is gone before its folder is.
    test::TemporaryFolder folder;
    LocalServer server{
        {.dataFolder = folder.path(), .bakedFolder = {}, .developerCommands = true, .sendLoginCode = {}}};
    // What TearDown expects in server.problems(). It stays empty unless a test sends malformed
    // frames on purpose.
    std::vector<std::string> malformed;
    Site hotel;
    Site cottage;
};

TEST_F(RoomRules, ACardHasOneRoomWhereverItMoves) {
    EXPECT_EQ(rooms(cottage)["cardRoom"].dump(), "[-1,-1,-1]");
    EXPECT_THAT(ask(fmt::format("0058 {},{},0", kGuest, at(cottage))), ElementsAre());
    // The next move says nothing of the old room.
    ask(fmt::format("0058 {},{},2", kGuest, at(cottage)));
    // The index is the room and the value is the card, with -1 for an empty room. Card 3 has left
    // room 0 by moving into room 2.
    EXPECT_EQ(rooms(cottage)["cardRoom"].dump(), "[-1,-1,3]");

    ask(fmt::format("0058 1,{},2", at(cottage)));
    EXPECT_EQ(rooms(cottage)["cardRoom"].dump(), "[-1,-1,3]") << "the room is taken";
    // The cottage has rooms 0 to 2, so these are the first numbers past either end.
    for (const char* room : {"3", "-1"}) {
        ask(fmt::format("0058 1,{},{}", at(cottage), room));
        EXPECT_EQ(rooms(cottage)["cardRoom"].dump(), "[-1,-1,3]") << room;
    }

    ask(fmt::format("0085 {}", kGuest));
    EXPECT_EQ(rooms(cottage)["cardRoom"].dump(), "[-1,-1,-1]");
}

TEST_F(RoomRules, ACheckInSettlesTheCardForTheMissions) {
    // settled reads the mission with at, which throws for a missing key, so the mission has to be
    // ongoing before the first check.
    act([](Request& request) { request.edit<MissionLog>().ongoing[kSettleMission] = {}; });
    const auto settled = [&] {
        std::int64_t count = 0;
        act([&](Request& request) { count = request.read<MissionLog>().ongoing.at(kSettleMission).progressOf(0); });
        return count;
    };
    ask(fmt::format("0058 {},{},0", kGuest, at(cottage)));
    EXPECT_EQ(settled(), 1);
    ask(fmt::format("0058 1,{},0", at(cottage)));
    EXPECT_EQ(settled(), 1) << "the room is taken";
}

TEST_F(RoomRules, AHotelRoomIsRentedByTheDayAndLetOnlyWhileRented) {
    EXPECT_EQ(hotelRooms().dump(), R"({"expire":[0,0,0,0],"cardRoom":[-1,-1,-1,-1]})");
    ask(fmt::format("0058 {},{},1", kGuest, at(hotel)));
    EXPECT_EQ(hotelRooms()["cardRoom"][1].asInt(), -1) << "not rented";

    const std::int64_t now = engine::Clock::millis();
    ask(fmt::format("0109 {},1,3", at(hotel)));
    EXPECT_EQ(copper(), 1000 - 3 * kDailyPrice);
    ask(fmt::format("0058 {},{},1", kGuest, at(hotel)));
    const Json rented = hotelRooms();
    EXPECT_EQ(rented["expire"][1].asInt64(), now + 3 * kDay);
    EXPECT_EQ(rented["cardRoom"][1].asInt(), kGuest);

    // A renewal counts from the time it is asked for, as the client's does.
    engine::Clock::advance(std::chrono::milliseconds(3 * kDay + 1000));
    // The first rent ran out one second ago. The fourth paid day brings the purse to 1000 - 160 =
    // 840.
    ask(fmt::format("0109 {},1,1", at(hotel)));
    EXPECT_EQ(copper(), 1000 - 4 * kDailyPrice);
    EXPECT_EQ(hotelRooms()["expire"][1].asInt64(), engine::Clock::millis() + kDay);
}

TEST_F(RoomRules, ARentNeedsTheCopperFirst) {
    const std::string rent = fmt::format("0109 {},1,26", at(hotel));
    // 26 days at 40 is 1,040, above the purse's 1,000. The client, which has paid already, learns its purse again.
    const Frames refused = ask(rent);
    ASSERT_THAT(refused, ElementsAre(testing::StartsWith("0015 ")));
    EXPECT_EQ(Json::parse(refused[0].substr(5))["money"].asInt(), 1000);
    // A rent that the purse cannot pay counts as a refusal and not as a malformed request, so
    // TearDown still expects no problems.
    EXPECT_EQ(server.refusals().size(), 1u);
    EXPECT_EQ(hotelRooms()["expire"][1].asInt64(), 0);

    // 25 days at 40 take exactly the 1,000 copper. The single day asked for next is then refused
    // and leaves the expiry at 25 days.
    ask(fmt::format("0109 {},1,25", at(hotel)));
    EXPECT_EQ(copper(), 0);
    ask(fmt::format("0109 {},1,1", at(hotel)));
    EXPECT_EQ(copper(), 0);
    EXPECT_EQ(hotelRooms()["expire"][1].asInt64(), engine::Clock::millis() + 25 * kDay);
}

TEST_F(RoomRules, RentsThatNoClientAsksForChangeNothing) {
    // The hotel's rooms are 0 to 3, so room 4 does not exist; the second frame asks for zero days;
    // the last two treat a private house as a hotel.
    for (const std::string& frame : {fmt::format("0109 {},4,1", at(hotel)), fmt::format("0109 {},0,0", at(hotel)),
                                     fmt::format("0109 {},0,1", at(cottage)), fmt::format("0119 {}", at(cottage))}) {
        const Frames answer = ask(frame);
        // A refused rent tells the client its purse, which it has paid from.
        EXPECT_TRUE(answer.empty() || answer.at(0).ends_with("ERROR") || answer.at(0).starts_with("0015 ")) << frame;
    }
    EXPECT_EQ(copper(), 1000);
    EXPECT_EQ(hotelRooms()["expire"].dump(), "[0,0,0,0]");
    // Copied so that TearDown finds the list it expects; the next line makes sure that it holds
    // something.
    malformed = server.problems();
    EXPECT_FALSE(malformed.empty()) << "days outside one to thirty are no request of the client";
}

}  // namespace
}  // namespace server
