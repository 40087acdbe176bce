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

enum class Bound { AtMost, AtLeast };

/// Prints the figure's line, and fails on a miss.
void report(std::string_view name, double value, Bound bound, double limit, std::string_view unit,
            std::string_view detail = {});

}  // namespace bench
