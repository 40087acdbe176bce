#include <gmock/gmock.h>

#include <fstream>
#include <iostream>
#include <regex>

#include "engine/io/Gzip.h"
#include "engine/io/Settings.h"
#include "foundation/Fields.h"
#include "foundation/events/EventListener.h"
#include "foundation/events/EventMgr.h"
#include "net/Endpoints.h"
#include "net/LuaNetMgr.h"
#include "net/WSManager.h"
#include "net/storage/ConfigTables.h"
#include "server/rules/world/Buildings.h"
#include "tests/support/game/HostileGame.h"

namespace kyv {
namespace {

/// The messages and the tables are dealt out to so many processes, which run side by side. A message that sends the
/// game through a login again costs a login, so the messages are dealt one by one, not by command, and each group
/// gets its share of those commands' too.
constexpr int kFrameGroups = 16;
constexpr int kTableGroups = 8;

class Hostile : public HostileGame, public testing::WithParamInterface<int> {};
class HostileTables : public HostileGame, public testing::WithParamInterface<int> {};
using HostileReach = HostileGame;

/// The saved game without what may change by right: animals grow with every frame that passes, and the server's
/// answers on where the avatar stands move it, after which it reports where it is, a login forgets the tool that
/// was used last, and a context guide that was running ends by itself in time and counts its run.
std::string byRightUnchanged(const std::string& saved) {
    static const std::regex kGrowing(R"re("(growth|countedUntil)":\d+)re");
    static const std::regex kWhereabouts(R"re(\n(whereabouts|lastTool) [^\n]*)re");
    static const std::regex kGuideRuns(R"re(\{"progress":\d+,"count":\d+,"maxCount")re");
    const std::string settled = std::regex_replace(saved, kGuideRuns, R"({"progress":0,"count":0,"maxCount")");
    return std::regex_replace(std::regex_replace(settled, kGrowing, R"("$1":0)"), kWhereabouts, "");
}

/// Line by line, since the texts are long.
void expectSameLines(const std::string& now, const std::string& before) {
    const Fields nowLines(now, '\n');
    const Fields beforeLines(before, '\n');
    for (std::size_t i = 0; i < std::max(nowLines.size(), beforeLines.size()); ++i) {
        const std::string& a = nowLines[i];
        const std::string& b = beforeLines[i];
        if (a != b) {
            const std::size_t from = std::ranges::mismatch(a, b).in1 - a.begin();
            const std::size_t start = from - std::min<std::size_t>(from, 60);
            ADD_FAILURE() << b.substr(0, b.find(' ')) << " differs at " << from << ":\n  now    "
                          << a.substr(start, 160) << "\n  before " << b.substr(start, 160);
        }
    }
}

/// "building,map" of the first of each kind that the requests below name.
struct Premises {
    explicit Premises(server::LocalServer& local) {
        std::map<int, std::string> at;
        local.act(Journey::kAccount, [&at](server::Request& request) {
            for (const int tag : {kNightMarketTag, kStallTag, kStorehouseTag, kHotelTag}) {
                const server::Site site = server::buildingsTagged(request, tag).at(0);
                at[tag] = fmt::format("{},{}", site.buildingId, site.mapId);
            }
        });
        nightMarket = at[kNightMarketTag];
        stall = at[kStallTag];
        storehouse = at[kStorehouseTag];
        hotel = at[kHotelTag];
    }

    static constexpr int kNightMarketTag = 55;
    static constexpr int kStallTag = 23;
    static constexpr int kStorehouseTag = 82;
    static constexpr int kHotelTag = 17;

    std::string nightMarket;
    std::string stall;
    std::string storehouse;
    std::string hotel;
};

/// A request of the trade, crafting, townsfolk and card rules that the server must refuse in the hostile round's
/// state, and the commands of its answers: an "ERROR" where the client waits for one, what the client holds where it
/// has acted first, and nothing where it waits for no answer.
struct Refused {
    std::string frame;
    std::string answers;
    /// Whether it counts as a refusal or a problem; the others log a line of their own, or answer that nothing is due.
    bool counted = true;
};

/// With the prices and items of another shop, of no shop, and of nothing held. Slot 41 lies beyond the backpack.
std::vector<Refused> refusedRequests(const Premises& at) {
    const auto idOf = [](const std::string& site) { return site.substr(0, site.find(',')); };
    const auto mapOf = [](const std::string& site) { return site.substr(site.find(',') + 1); };
    // As the board and the workshop name them: the building, then what, then the map; or the map, then the building.
    const std::string storehouseId = idOf(at.storehouse);
    const std::string storehouseMap = mapOf(at.storehouse);
    return {
        // Trade: draw tickets, a keepsake that costs nothing and sells for 50, a key of the mines' doors, a stall, a
        // teleport circle and the village head's house, which no shop sells; the hoe, which no shop buys; nothing held.
        {"0044 33001,99", "0015 0024"},
        {"0044 26027,99", "0015 0024"},
        {"0044 57001,1", "0015 0024"},
        {"0044 22066,1", "0015 0024"},
        {"0044 26388,1", "0015 0024"},
        {"0044 22091,1", "0015 0024"},
        {"0045 1,1", "0015 0024"},
        {"0045 41,1", "0015 0024"},
        {"0324 1:1", ""},
        {"0324 41:5", ""},
        // The store: a product of another tab, in another currency, of no tab, withdrawn, and past its sale; a month
        // card's day not owned.
        {"0148 1,11,3", "0148"},
        {"0148 0,11,4", "0148"},
        {"0148 0,2,1", "0148"},
        {"0148 0,99,3", "0148"},
        {"0148 0,15,3", "0148"},
        {"0148 0,16,3", "0148"},
        {"0150 1", ""},
        {"0150 2", ""},
        // The night market: a lot that is not its own, more than a lot holds, and the storehouse as a market.
        {fmt::format("0134 {},999,1", at.nightMarket), ""},
        {fmt::format("0134 {},1,9999", at.nightMarket), ""},
        {fmt::format("0134 {},1,1", at.storehouse), ""},
        // The stall: tickets, which are no market goods; wood not held, at a price below the band; the night market
        // as a stall; a purchase; a listing that is not there; a box that holds nothing.
        {fmt::format("0139 {},33001,1,0,0", at.stall), "0139"},
        {fmt::format("0139 {},12001,999,1,0", at.stall), "0139"},
        {fmt::format("0139 {},12001,1,1,0", at.nightMarket), "0139"},
        {fmt::format("0141 {},0,1", at.stall), ""},
        {"0145 9", ""},
        {fmt::format("0370 {},1", idOf(at.stall)), ""},
        // The board: an order that is not on it. The client learns what it holds, and the board.
        {fmt::format("0213 {},999,{}", storehouseId, storehouseMap), "0015 0024 0223", false},
        // Crafting: no recipe; materials not held; the mill's recipe at the storehouse; a well's upgrade on the
        // storehouse; jobs that do not exist.
        {"0008 -1,999,1,-1,-1", "0008"},
        {"0008 -1,44,999,-1,-1", "0008"},
        {fmt::format("0008 -1,38,1,{},{}", storehouseMap, storehouseId), "0008"},
        {fmt::format("0021 -1,31,{},{},1", storehouseMap, storehouseId), "0021"},
        {"0009 999", "0009"},
        {"0022 999", "0022"},
        {"0174 999", "0174"},
        // Townsfolk: a gift of nothing and of the hoe; a hand-in for no mission, of seeds that the field's mission does
        // not ask for, and of carrots not held; the first mission's reward again, a milestone not reached, and the
        // smith's favour dialogue before its show; a banquet at the storehouse; a favour reward that is not due.
        {"0013 41,1", ""},
        {"0013 1,1", ""},
        {"0063 12001,1,1,1,999", ""},
        {"0063 8006,1,1,1,1002", ""},
        {"0063 10005,2,1,1,1002", ""},
        {"0054 1001", "0054"},
        {"0372 1003", ""},
        {"0379 2202,1", "0379"},
        {fmt::format("0088 {}", at.storehouse), "0088"},
        {"0043 1", "0043", false},
        // Cards: a pool whose tickets are not held; no pool; a class without its fragments; a room that does not
        // exist, and a hotel that is none, which the client has paid for; a room not rented; accessories from
        // nothing held, and of nobody's.
        {"0222 2,1", ""},
        {"0222 9,1", ""},
        {"0168 1", ""},
        {fmt::format("0109 {},9,1", at.hotel), "0015"},
        {fmt::format("0109 {},0,1", at.storehouse), "0015"},
        {fmt::format("0058 1,{},0", at.hotel), ""},
        {"0166 1,41", ""},
        {"0362 41", ""},
        {"0167 1", ""},
        {"0169 999,41", "0169"},
        {"0363 999,41:1", "0363"},
        // The team's home: the way in through a building that is none, the way out from the farm, and a mirror's
        // visit of nobody of the team, away from the mirrors.
        {"0273 7,999", ""},
        {"0276 ", ""},
        {"0272 4242", "0272"},
    };
}

std::string commandsOf(const std::vector<std::string>& frames) {
    std::string numbers;
    for (const std::string& frame : frames) {
        numbers += (numbers.empty() ? "" : " ") + frame.substr(0, 4);
    }
    return numbers;
}

// Every command that the game hears gets every bad payload, real replies of other commands, and its own spoiled.
// Nothing may crash or hang, and what the game was told must not reach the server: a new login finds the saved game as
// it was.
TEST_P(Hostile, Frames) {
    // Told nonsense, the game reports that it differs from the server, and passes some of it on in its requests.
    expectProblem("");
    // Unknown ids reach the look-up of pictures and maps, which log the name and go on.
    expectLog("missing frame: ");
    expectLog("can not find maps/");
    enterFarmListening();
    // And what the game asks of the trade, crafting, townsfolk and card rules may be turned into: each request is
    // refused, and nothing is taken or given. The markets and the board are dealt first, as any visit deals them.
    {
        const Premises at(server());
        for (const std::string& frame : {"0133 " + at.nightMarket, "0140 " + at.stall, "0215 " + at.storehouse}) {
            server().ask(kAccount, frame);
        }
        const std::string before = byRightUnchanged(savedGame());
        const std::vector<Refused> requests = refusedRequests(at);
        for (std::size_t n = GetParam(); n < requests.size(); n += kFrameGroups) {
            const auto& [frame, answers, counted] = requests[n];
            SCOPED_TRACE(frame);
            const std::size_t logged = server().refusals().size() + server().problems().size();
            EXPECT_EQ(commandsOf(server().ask(kAccount, frame)), answers);
            EXPECT_EQ(server().refusals().size() + server().problems().size(), logged + (counted ? 1 : 0));
            expectSameLines(byRightUnchanged(savedGame()), before);
        }
    }
    const std::string saved = byRightUnchanged(savedGame());
    const std::string seen = describeGame();

    const std::vector<WSCommand> commands = commandsHeard();
    ASSERT_GT(commands.size(), 200u);
    std::cout << fmt::format("the game hears {} commands\n", commands.size());
    // What the sample world never answers or pushes gets only the bad payloads and other commands' replies.
    {
        std::vector<WSCommand> mine;
        for (std::size_t n = GetParam(); n < commands.size(); n += kFrameGroups) {
            mine.push_back(commands[n]);
        }
        const std::vector<WSCommand> left = unanswered(mine);
        std::cout << fmt::format("{} of {} commands have no real reply:", left.size(), mine.size());
        for (const WSCommand command : left) {
            std::cout << fmt::format(" {:04}", static_cast<int>(command));
        }
        std::cout << "\n";
    }
    const std::vector<std::string> payloads = badPayloads();
    const std::vector<std::string> others = otherReplies();
    // Every group goes through every message in the same order, and makes and sends only its own share.
    std::size_t dealt = 0;
    const auto deal = [this, &dealt](const auto& message) {
        if (dealt++ % kFrameGroups == static_cast<std::size_t>(GetParam())) {
            receive(message());
        }
    };
    for (const WSCommand command : commands) {
        SCOPED_TRACE(fmt::format("command {}", static_cast<int>(command)));
        for (const std::string& payload : payloads) {
            deal([&] { return frameOf(command, payload); });
        }
        for (const std::string& payload : others) {
            deal([&] { return frameOf(command, payload); });
        }
        for (const std::string& payload : spoiledReplies(command)) {
            deal([&] { return frameOf(command, payload); });
            deal([&] { return gzip::compress(frameOf(command, payload)); });
        }
        deal([&] { return gzip::compress(frameOf(command, std::string(1 << 20, '['))); });
        deal([&] { return gzip::compress(frameOf(command, "1")).substr(0, 12); });
    }
    // These wait while the game is not running, and reach their handlers as it enters the farm again.
    for (std::size_t n = GetParam(); n < needCacheList.size(); n += kFrameGroups) {
        WSManager::instance->disconnect();
        waitForState(BootState::PrepareConnect);
        for (const std::string& payload : payloads) {
            WSManager::instance->receive(frameOf(needCacheList[n], payload));
        }
        waitUntilLoaded();
        recover();
    }
    receive(gzipBomb());
    receive("ERROR");
    receive("0024");

    expectSameLines(byRightUnchanged(savedGame()), saved);
    logInAgain();
    expectSameLines(describeGame(), seen);
}

// Whatever hears a command once the game is up, whether the server link's table, a script, a model reading the frame
// stream or a view hearing of a reply, is among the commands that the frames above reach.
TEST_F(HostileReach, EveryCommandThatSomeCodeHearsIsSent) {
    enterFarm();
    const std::vector<WSCommand> reached = commandsHeard();
    const auto isReached = [&reached](auto command) {
        return std::ranges::binary_search(reached, static_cast<WSCommand>(command));
    };
    const auto expectReached = [&isReached](std::string_view who, const auto& commands) {
        for (const auto command : commands) {
            EXPECT_TRUE(isReached(command)) << who << " hears " << static_cast<int>(command);
        }
    };
    expectReached("the server link", WSManager::instance->handledCommands());
    expectReached("the holding back", needCacheList);
    expectReached("a script", LuaNetMgr::getInstance()->registeredCommands());
    const std::vector<WSCommand> fromStream = EventListener::commandsHeard();
    expectReached("a model or view", fromStream);
    // Those of the view models, which are up by now, whether or not their screens have opened.
    EXPECT_THAT(fromStream, testing::IsSupersetOf({
                                WSCommand::GET_FRIEND_LIST,
                                WSCommand::GET_PET_LIST,
                                WSCommand::GET_PRODUCT_LIST,
                                WSCommand::BUY_PRODUCT_SUCCESS_CALLBACK,
                                WSCommand::REFRESH_ENTRUST,
                                WSCommand::GET_DISPATCH_CENTER_ENTRUST,
                                WSCommand::DISPATCH_CENTER_CALLBACK,
                                WSCommand::GET_ALL_CHARACTER_CARD_POOL,
                                WSCommand::GET_LOTTERY_CONTEXT,
                                WSCommand::NEW_CHARACTER_CARD_POOL_LOTTERY,
                                WSCommand::GET_JEWELRY_BOX_LIST,
                            }));

    // What the event queue itself says is listening, however it came to: a listener to a command's handling that
    // bypassed the naming, or one that reads the frames without saying which, would escape the lists above.
    constexpr std::string_view kHandled = "RECEIVE_NET_MSG_";
    int readers = 0;
    for (const EventMgr::Listener& listener : EventMgr::getInstance()->listeners()) {
        const auto says = [&listener] {
            return fmt::format("{} hears {} through {}", listener.who, listener.event, listener.via);
        };
        if (listener.event.starts_with(kHandled)) {
            const std::string number = listener.event.substr(kHandled.size());
            EXPECT_TRUE(!number.empty() && std::ranges::all_of(number, ::isdigit) && isReached(std::stoi(number)))
                << says();
        } else if (listener.event == GameCustomEvent::UPDATE_NET_COMMAND_DATA) {
            EXPECT_THAT(listener.via, testing::AnyOf("bindNetCommandEventCallBack", "bindEveryNetCommand")) << says();
            readers += listener.via == "bindNetCommandEventCallBack";
        }
    }
    EXPECT_GE(readers, 2);
}

/// What a table's file may be turned into, from the real one.
std::vector<std::pair<std::string, std::string>> spoiledTables(const std::string& table) {
    const auto numbers = [&](std::string_view replacement) {
        return HostileGame::withValues(table, [replacement](std::string_view value) {
            return std::isdigit(value[0]) || value[0] == '-' ? std::string(replacement) : std::string(value);
        });
    };
    const auto shortened = HostileGame::withValues(table, [](std::string_view value) {
        const std::size_t cut = value.find_first_of("/,", 1);
        return value.starts_with('"') && cut != value.npos ? std::string(value.substr(0, cut)) + '"'
                                                           : std::string(value);
    });
    std::string shortLists = shortened;
    // Lists of numbers keep their first.
    static const std::regex kNumberList(R"re(\[\s*(-?\d+)(\s*,\s*-?\d+)+\s*\])re");
    shortLists = std::regex_replace(shortLists, kNumberList, "[$1]");
    return {
        {"empty", ""},
        {"no JSON", "{\"a\":[1,2"},
        {"the other shape", table.starts_with('[') ? R"({"list":7})" : R"([7,"x",{}])"},
        {"wrong types", HostileGame::withValues(table,
                                                [](std::string_view value) {
                                                    return value.starts_with('"') ? std::string("7")
                                                                                  : std::string("\"x\"");
                                                })},
        {"huge numbers", numbers("99999999999")},
        {"negative numbers", numbers("-2147483648")},
        {"unknown ids", numbers("999999")},
        {"short lists", shortLists},
        {"deep nesting", std::string(200'000, '[')},
        {"broken UTF-8", "\xff" + HostileGame::withValues(table,
                                                          [](std::string_view value) {
                                                              return value.starts_with('"')
                                                                         ? std::string("\"\xe4\xb8\"")
                                                                         : std::string(value);
                                                          })},
    };
}

// Each table's file replaced by a bad form: the game loads what it can and still reaches the farm.
TEST_P(HostileTables, Tables) {
    if (!startName().empty()) {
        // Without its tables the game lacks names, pictures and rules, and says so.
        expectLog("");
        expectProblem("");
        return enterFarm();
    }
    credentials::store(kTokenKey, server().tokenFor(kAccount));
    const std::span<const ConfigTable> tables = configTables();
    ASSERT_EQ(tables.size(), 34u);
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> forms;
    for (std::size_t n = GetParam(); n < tables.size(); n += kTableGroups) {
        const std::string name = std::string(tables[n].path).substr(1) + ".json";
        std::ifstream file(test::bakedFolder() / "bucket" / name, std::ios::binary);
        forms[name] = spoiledTables({std::istreambuf_iterator<char>(file), {}});
    }
    for (std::size_t form = 0; form < forms.begin()->second.size(); ++form) {
        for (const auto& [name, spoiled] : forms) {
            server().publish(name, spoiled[form].second);
        }
        EXPECT_TRUE(startAgain(forms.begin()->second[form].first)) << forms.begin()->second[form].first;
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, Hostile, testing::Range(0, kFrameGroups));
INSTANTIATE_TEST_SUITE_P(Groups, HostileTables, testing::Range(0, kTableGroups));

}  // namespace
}  // namespace kyv
