#include <fstream>
#include <thread>

#include "bench/Figure.h"
#include "engine/host/Host.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Harness.h"

namespace bench {
namespace {

using test::ChildProcess;

/// The real launcher in real time, drawing offscreen at 1920 × 1080, against the real server's program.
class ProcessFigure : public testing::Test {
protected:
    /// The first start makes the account and caches the tables.
    void SetUp() override {
        while (!std::filesystem::exists(overrides_)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        startGame();
    }

    /// Returns once the game runs.
    std::unique_ptr<ChildProcess> startGame() {
        auto game = std::make_unique<ChildProcess>(std::vector<std::string>{
            "env", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1",
            test::programFolder() / "kyv", "--data-dir", folder_.path() / "game", "--overrides", overrides_, "--size",
            "1920x1080", "--verbose"});
        // The running game asks this in its first frame.
        while (!game->readLine().value().starts_with("SEND BIRDS_TROUBLE_UPDATE")) {
        }
        return game;
    }

    /// The floor under a start, on the tables that the game has cached. Returns once it has drawn. It is started with
    /// the allocator told what the launcher tells it when it starts itself again, so that the floor's frame has the
    /// same large pages as the game's, without the second start.
    std::unique_ptr<ChildProcess> startBare() {
        auto bare = std::make_unique<ChildProcess>(std::vector<std::string>{
            "env", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1",
            fmt::format("GLIBC_TUNABLES={}=1", engine::host::kLargePagesTunable),
            test::programFolder() / "kyv-bare-start", folder_.path() / "game"});
        const std::optional<std::string> said = bare->readLine();
        EXPECT_TRUE(said && said->starts_with("drawn")) << said.value_or("nothing");
        return bare;
    }

private:
    test::TemporaryFolder folder_;
    std::filesystem::path overrides_ = folder_.path() / "overrides.json";
    ChildProcess server_{
        {test::programFolder() / "kyv-server", "--data-dir", folder_.path() / "server", "--overrides", overrides_}};
};

// A start's time depends as much on the machine and what else runs on it as on the game, so it is measured against the
// floor of any start on the same machine at the same moment, the two taking turns.
TEST_F(ProcessFigure, boot) {
    std::vector<double> seconds;
    std::vector<double> floors;
    // Each turn's own ratio, of two starts one after the other, which saw the same load.
    std::vector<double> ratios;
    for (int run = 0; run < 7; ++run) {
        std::unique_ptr<ChildProcess> started;
        seconds.push_back(millisOf([&] { started = startGame(); }) / 1000);
        started.reset();
        floors.push_back(millisOf([&] { started = startBare(); }) / 1000);
        started.reset();
        ratios.push_back(seconds.back() / floors.back());
    }
    std::ranges::sort(seconds);
    std::ranges::sort(floors);
    std::ranges::sort(ratios);
    const double middle = seconds[seconds.size() / 2];
    const double floor = floors[floors.size() / 2];
    report("boot", ratios[ratios.size() / 2], Bound::AtMost, 2, "x",
           fmt::format("from the process's start to the running state, tables cached: {:.2f} s, against {:.2f} s "
                       "to load the libraries, open the window, read the tables and draw one frame",
                       middle, floor));
}

TEST_F(ProcessFigure, memory) {
    const std::unique_ptr<ChildProcess> game = startGame();
    std::this_thread::sleep_for(std::chrono::seconds(8));
    std::ifstream status(fmt::format("/proc/{}/status", game->pid()));
    double kibibytes = 0;
    for (std::string word; status >> word && word != "VmHWM:";) {
    }
    ASSERT_TRUE(status >> kibibytes);
    report("memory", kibibytes / 1024, Bound::AtMost, 256, "MiB", "resident peak on the farm, with software GL");
}

}  // namespace
}  // namespace bench
