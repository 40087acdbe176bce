#include <regex>

#include "engine/io/Gzip.h"
#include "foundation/Fields.h"
#include "tests/support/game/HostileGame.h"

namespace kyv {
namespace {

/// The commands are dealt out to this many processes, which run side by side.
constexpr int kGroups = 8;

class Hostile : public HostileGame, public testing::WithParamInterface<int> {};

/// The saved game without what the clock alone changes: animals grow with every frame that passes.
std::string withoutGrowth(std::string saved) {
    static const std::regex kGrowing(R"re("(growth|countedUntil)":\d+)re");
    return std::regex_replace(saved, kGrowing, R"("$1":0)");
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

// Every command that the game hears gets every bad payload, and its own real replies spoiled. Nothing may crash or
// hang, and what the game was told must not reach the server: a new login finds the saved game as it was.
TEST_P(Hostile, Frames) {
    // Told nonsense, the game reports that it differs from the server, and passes some of it on in its requests.
    expectProblem("");
    // Unknown ids reach the look-up of pictures and maps, which log the name and go on.
    expectLog("missing frame: ");
    expectLog("can not find maps/");
    enterFarmListening();
    const std::string saved = withoutGrowth(savedGame());
    const std::string seen = describeGame();

    const std::vector<WSCommand> commands = commandsHeard();
    ASSERT_GT(commands.size(), 200u);
    const std::vector<std::string> payloads = badPayloads();
    for (std::size_t n = GetParam(); n < commands.size(); n += kGroups) {
        const WSCommand command = commands[n];
        SCOPED_TRACE(fmt::format("command {}", static_cast<int>(command)));
        for (const std::string& payload : payloads) {
            receive(frameOf(command, payload));
        }
        for (const std::string& payload : spoiledReplies(command)) {
            receive(frameOf(command, payload));
            receive(gzip::compress(frameOf(command, payload)));
        }
        receive(gzip::compress(frameOf(command, std::string(1 << 20, '['))));
        receive(gzip::compress(frameOf(command, "1")).substr(0, 12));
    }
    receive(gzipBomb());
    receive("ERROR");
    receive("0024");

    expectSameLines(withoutGrowth(savedGame()), saved);
    logInAgain();
    expectSameLines(describeGame(), seen);
}

INSTANTIATE_TEST_SUITE_P(Groups, Hostile, testing::Range(0, kGroups));

}  // namespace
}  // namespace kyv
