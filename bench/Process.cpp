#include <fstream>
#include <thread>

#include "bench/Figure.h"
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

private:
    test::TemporaryFolder folder_;
    std::filesystem::path overrides_ = folder_.path() / "overrides.json";
    ChildProcess server_{
        {test::programFolder() / "kyv-server", "--data-dir", folder_.path() / "server", "--overrides", overrides_}};
};

TEST_F(ProcessFigure, boot) {
    std::vector<double> seconds;
    for (int run = 0; run < 5; ++run) {
        std::unique_ptr<ChildProcess> game;
        seconds.push_back(millisOf([&] { game = startGame(); }) / 1000);
    }
    std::ranges::sort(seconds);
    report("boot", seconds[2], Bound::AtMost, 0.5, "s", "from the process's start to the running state, tables cached");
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
