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
#include "tests/support/game/HostileGame.h"

namespace kyv {
namespace {

/// The commands and the tables are dealt out to this many processes, which run side by side.
constexpr int kGroups = 8;

class Hostile : public HostileGame, public testing::WithParamInterface<int> {};
using HostileReach = HostileGame;

/// The saved game without what may change by right: animals grow with every frame that passes, and the server's
/// answers on where the avatar stands move it, after which it reports where it is, and a login forgets the tool that
/// was used last.
std::string byRightUnchanged(const std::string& saved) {
    static const std::regex kGrowing(R"re("(growth|countedUntil)":\d+)re");
    static const std::regex kWhereabouts(R"re(\n(whereabouts|lastTool) [^\n]*)re");
    return std::regex_replace(std::regex_replace(saved, kGrowing, R"("$1":0)"), kWhereabouts, "");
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
    const std::string saved = byRightUnchanged(savedGame());
    const std::string seen = describeGame();

    const std::vector<WSCommand> commands = commandsHeard();
    ASSERT_GT(commands.size(), 200u);
    std::cout << fmt::format("the game hears {} commands\n", commands.size());
    // What the sample world never answers or pushes gets only the bad payloads and other commands' replies.
    {
        std::vector<WSCommand> mine;
        for (std::size_t n = GetParam(); n < commands.size(); n += kGroups) {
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
    for (std::size_t n = GetParam(); n < commands.size(); n += kGroups) {
        const WSCommand command = commands[n];
        SCOPED_TRACE(fmt::format("command {}", static_cast<int>(command)));
        for (const std::string& payload : payloads) {
            receive(frameOf(command, payload));
        }
        for (const std::string& payload : otherReplies()) {
            receive(frameOf(command, payload));
        }
        for (const std::string& payload : spoiledReplies(command)) {
            receive(frameOf(command, payload));
            receive(gzip::compress(frameOf(command, payload)));
        }
        receive(gzip::compress(frameOf(command, std::string(1 << 20, '['))));
        receive(gzip::compress(frameOf(command, "1")).substr(0, 12));
    }
    // These wait while the game is not running, and reach their handlers as it enters the farm again.
    for (std::size_t n = GetParam(); n < needCacheList.size(); n += kGroups) {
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
TEST_P(Hostile, Tables) {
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
    for (std::size_t n = GetParam(); n < tables.size(); n += kGroups) {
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

INSTANTIATE_TEST_SUITE_P(Groups, Hostile, testing::Range(0, kGroups));

}  // namespace
}  // namespace kyv
