// One account in two games at once: this process plays the older one, and runs the server; a second run of this test
// logs in on the same account from a folder of its own while the first still plays. The newer login keeps the
// account, the older waits at the retry prompt, and neither knocks the other off again.

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Clock.h"
#include "engine/io/Settings.h"
#include "engine/net/Network.h"
#include "net/Endpoints.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/game/Journey.h"

namespace kyv {
namespace {

using Traffic = server::LocalServer::Traffic;

/// Tells the second run that it is the newer game, with its token and the server's settings.
constexpr const char* kNewerGameVariable = "KYV_NEWER_GAME";
constexpr int kNewerGameChannel = 102;
/// Of each game's own clock.
constexpr float kWindowSeconds = 10;
/// Calm play writes a few lines a second at most; knocking each other off writes thousands.
constexpr int kMostLogLines = 100;
constexpr auto kChildPatience = std::chrono::minutes(2);

/// The newer game reports the first three; the last is for waiting until it has gone.
enum class Phase : std::int32_t { Booting, Playing, Done, Gone };

/// What the newer game sends with each question for the server's traffic.
struct Report {
    net::Activity activity;
    Phase phase = Phase::Booting;
};

std::int64_t processorMicros() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto micros = [](const timeval& time) { return time.tv_sec * 1'000'000 + time.tv_usec; };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

/// Traffic less what one game has of it: the other game's part.
Traffic without(const Traffic& total, const net::Activity& part) {
    return {.sockets = total.sockets - part.openSockets,
            .handled = total.handled - part.framesSent,
            .sent = total.sent - part.framesReceived};
}

class TwoPlaces : public Journey {
protected:
    TwoPlaces() : Journey(ServerElsewhere{}) {
        if (const char* start = std::getenv(kNewerGameVariable)) {
            const Json given = Json::parse(start);
            applySettings(given["settings"]);
            credentials::store(kTokenKey, given["token"].asString());
            newer_ = true;
            return;
        }
        startServer();
        applySettings(server().clientSettings());
    }

    ~TwoPlaces() override {
        if (channel_ >= 0) {
            close(channel_);
        }
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }

    // Each game waits for the server's answers to its own frames, so the traffic of the other is taken off.
    Traffic serverTraffic() override {
        if (newer_) {
            const Report report{net::activity(), phase_};
            Traffic traffic;
            if (write(kNewerGameChannel, &report, sizeof report) < 0 ||
                read(kNewerGameChannel, &traffic, sizeof traffic) <= 0) {
                throw std::runtime_error("the older game has gone");
            }
            return traffic;
        }
        answerNewer(0);
        const Traffic total = server().traffic();
        return channel_ >= 0 ? without(total, newerReport_.activity) : total;
    }

    /// Answers what the newer game has asked, waiting that long for a question.
    void answerNewer(int milliseconds) {
        pollfd question{.fd = channel_, .events = POLLIN, .revents = 0};
        while (channel_ >= 0 && poll(&question, 1, std::exchange(milliseconds, 0)) > 0) {
            if (read(channel_, &newerReport_, sizeof newerReport_) <= 0) {
                close(std::exchange(channel_, -1));
                return;
            }
            const Traffic traffic = without(server().traffic(), net::activity());
            if (write(channel_, &traffic, sizeof traffic) < 0) {
                close(std::exchange(channel_, -1));
            }
        }
    }

    // A child keeps the sockets that are open when it starts, and a socket that the older game closed would stay open
    // for the server. So the newer game starts before the older connects, and waits to be told to go on.
    void startNewer() {
        const Json start =
            Json::object({{"token", server().tokenFor(kAccount)}, {"settings", server().clientSettings()}});
        const std::optional<test::TestChild> child = test::startThisTestAgain(
            "TwoPlaces.*", fmt::format("{}={}", kNewerGameVariable, start.dump()), kNewerGameChannel, false);
        if (!child) {
            throw std::runtime_error("the newer game does not start");
        }
        child_ = child->pid;
        channel_ = child->channel;
    }

    /// `calmMicros` is what the older game's processor time was for a window of play on its own.
    void letNewerGo(std::int64_t calmMicros) {
        if (write(channel_, &calmMicros, sizeof calmMicros) < 0) {
            throw std::runtime_error("the newer game has gone");
        }
    }

    /// Serves the newer game without a frame of this one's, until it is in that phase or has gone.
    void serveNewerUntil(Phase phase) {
        const auto end = std::chrono::steady_clock::now() + kChildPatience;
        while (channel_ >= 0 && newerReport_.phase < phase) {
            if (std::chrono::steady_clock::now() > end) {
                throw std::runtime_error("the newer game takes too long");
            }
            answerNewer(100);
        }
    }

    /// Whether the newer game has passed.
    bool newerPassed() {
        int status = 0;
        const bool passed = waitpid(child_, &status, 0) == child_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        child_ = 0;
        return passed;
    }

    /// Plays on for the window, and says how much log and processor time it took.
    struct Cost {
        int logLines = 0;
        std::int64_t processorMicros = 0;
    };
    Cost playWindow() {
        const int lines = logCount("");
        const std::int64_t used = processorMicros();
        runFor(kWindowSeconds);
        return {logCount("") - lines, processorMicros() - used};
    }

    /// Twice what play on its own took, and a second for the machine's moods.
    static std::int64_t mostProcessorMicros(std::int64_t calm) { return 2 * calm + 1'000'000; }

    bool newer_ = false;
    std::int64_t calmMicros_ = 0;
    Phase phase_ = Phase::Booting;
    pid_t child_ = 0;
    int channel_ = -1;
    Report newerReport_;
};

TEST_F(TwoPlaces, TheNewerLoginKeepsTheAccount) {
    if (newer_) {
        if (read(kNewerGameChannel, &calmMicros_, sizeof calmMicros_) <= 0) {
            return;
        }
        launch();
        waitUntilLoaded();
        phase_ = Phase::Playing;
        const int logins = logCount("SEND AUTH");
        const Cost cost = playWindow();
        EXPECT_TRUE(game().isLoaded());
        EXPECT_EQ(logCount("SEND AUTH"), logins);
        EXPECT_LE(cost.logLines, kMostLogLines);
        EXPECT_LE(cost.processorMicros, mostProcessorMicros(calmMicros_));
        phase_ = Phase::Done;
        settle();
        return;
    }

    startNewer();
    enterFarm();
    const Cost alone = playWindow();
    letNewerGo(alone.processorMicros);
    serveNewerUntil(Phase::Playing);

    const int logins = logCount("SEND AUTH");
    const Cost cost = playWindow();
    EXPECT_EQ(game().bootState, BootState::WaitForRetry);
    EXPECT_TRUE(isShowing("btn_yes"));
    EXPECT_EQ(textOf("text_word"), "该账号已在别处登录，是否在这里重新登录？");
    EXPECT_EQ(logCount("SEND AUTH"), logins);
    EXPECT_LE(cost.logLines, kMostLogLines);
    EXPECT_LE(cost.processorMicros, mostProcessorMicros(alone.processorMicros));
    EXPECT_EQ(server().traffic().sockets, 1);

    serveNewerUntil(Phase::Done);
    serveNewerUntil(Phase::Gone);
    EXPECT_TRUE(newerPassed());
}

}  // namespace
}  // namespace kyv
