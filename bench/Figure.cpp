/*
 * Times jobs with a steady clock, reduces the times to a median or a minimum, and prints each
 * figure beside its limit as a test expectation. The measurements of two jobs share one loop that
 * alternates them, and the median of a single job takes the same way with an empty partner. The
 * options are read before the tests run, and the one flag they set chooses the output: `report` is
 * silent while it is on, `digest` while it is off.
 */
#include "bench/Figure.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <utility>
#include <vector>

namespace bench {
namespace {

// These runs are numbered -3, -2 and -1 in the loop below, and their times are dropped.
constexpr int kWarmUpRuns = 3;

bool digesting_ = false;

// Takes a copy, so that sorting leaves the caller's times in order. With an even count it gives
// the upper of the two middle times: of 300, the one at index 150. There must be at least one.
double median(std::vector<double> times) {
    std::ranges::sort(times);
    return times[times.size() / 2];
}

/// Both jobs' times, taking turns, after a few unmeasured runs.
std::pair<std::vector<double>, std::vector<double>> timesInTurn(int runs, const std::function<void()>& first,
                                                                const std::function<void()>& second) {
    std::vector<double> firstTimes;
    std::vector<double> secondTimes;
    firstTimes.reserve(static_cast<std::size_t>(runs));
    secondTimes.reserve(static_cast<std::size_t>(runs));
    for (int run = -kWarmUpRuns; run < runs; ++run) {
        // Braces evaluate from left to right, so `first` runs before `second` in each turn; the
        // arguments of a plain function call would have no fixed order.
        const Pair times{millisOf(first), millisOf(second)};
        if (run >= 0) {
            firstTimes.push_back(times.first);
            secondTimes.push_back(times.second);
        }
    }
    return {std::move(firstTimes), std::move(secondTimes)};
}

}  // namespace

double millisOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Pair medianMillis(int runs, const std::function<void()>& first, const std::function<void()>& second) {
    const auto [firstTimes, secondTimes] = timesInTurn(runs, first, second);
    return {median(firstTimes), median(secondTimes)};
}

Pair fastestMillis(int runs, const std::function<void()>& first, const std::function<void()>& second) {
    const auto [firstTimes, secondTimes] = timesInTurn(runs, first, second);
    return {std::ranges::min(firstTimes), std::ranges::min(secondTimes)};
}

double medianMillis(int runs, const std::function<void()>& work) {
    return medianMillis(runs, work, [] {}).first;
}

void report(std::string_view name, double value, Bound bound, double limit, std::string_view unit,
            std::string_view detail) {
    if (digesting_) {
        return;
    }
    // The limit itself is a pass both ways, so `AtMost` with a limit of 0 is met by exactly 0.
    const bool met = bound == Bound::AtMost ? value <= limit : value >= limit;
    fmt::print("figure: {:<13}{:>8.2f} {:<6} {:<9}{:>7.2f}  {:<6} {}\n", name, value, unit,
               bound == Bound::AtMost ? "at most" : "at least", limit, met ? "ok" : "MISSED", detail);
    EXPECT_TRUE(met) << name;
}

bool digesting() { return digesting_; }

void digest(std::string_view name, std::string_view results) {
    if (!digesting_) {
        return;
    }
    // 64-bit FNV-1a: the same on every processor, and plenty to tell two results apart.
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char each : results) {
        // Without the cast, bytes above 127 would be sign-extended where `char` is signed, and the
        // hash would differ between processors. The product wraps at 64 bits.
        hash = (hash ^ static_cast<unsigned char>(each)) * 0x100000001b3;
    }
    fmt::print("digest: {:<13}{:016x}  of {} bytes\n", name, hash, results.size());
}

}  // namespace bench

int main(int count, char** arguments) {
    std::signal(SIGPIPE, SIG_IGN);
    // Takes the test library's own options out of `arguments` and lowers `count`, so the loop must
    // come after it.
    testing::InitGoogleMock(&count, arguments);
    for (int index = 1; index < count; ++index) {
        if (std::string_view(arguments[index]) == "--digest") {
            bench::digesting_ = true;
        } else {
            fmt::print(stderr, "kyv-bench: no option {}\n", arguments[index]);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
