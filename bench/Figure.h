#pragma once

#include <functional>
#include <string_view>

/// A figure is written as a test on the tests' own fixtures, so that it measures the real game in a process of its
/// own: `TEST_F(Figure…, name)` measures, then calls `report`. tools/bench runs them one after another.
namespace bench {

double millisOf(const std::function<void()>& work);
/// The median time of `work` in milliseconds, over `runs` calls that follow a few unmeasured ones.
double medianMillis(int runs, const std::function<void()>& work);

struct Pair {
    double first;
    double second;
};
/// The same for two jobs that take turns, so that a busy machine slows both alike.
Pair medianMillis(int runs, const std::function<void()>& first, const std::function<void()>& second);
/// The fastest time of each of two jobs that take turns, over `runs` calls of each that follow a few unmeasured ones.
/// Other processes only ever add to a run's time, and on a busy machine they interrupt a long job more often than a
/// short one, so the medians of two jobs of different lengths part with the load; the fastest runs are those that
/// were left alone, and their ratio is that of the jobs' own work.
Pair fastestMillis(int runs, const std::function<void()>& first, const std::function<void()>& second);

enum class Bound { AtMost, AtLeast };

/// Prints the figure's line, and fails on a miss. With `--digest` it prints nothing and checks nothing, since times
/// taken for a digest (under an emulator, say) say nothing.
void report(std::string_view name, double value, Bound bound, double limit, std::string_view unit,
            std::string_view detail = {});

/// Whether the bench was started with `--digest`: then a figure also says what it computed, so that two processors
/// can be compared on the same seed, and may work more slowly to make that repeat.
bool digesting();
/// With `--digest`, prints `digest: NAME HASH`, a hash of `results`.
void digest(std::string_view name, std::string_view results);

}  // namespace bench
