#pragma once

#include <cstdint>
#include <optional>
#include <span>

/// The numbers behind experience, stamina and time bars. Any thread.
namespace kyv {

/// A bar's percent. With nothing to reach, the bar is full.
constexpr float percentOf(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? static_cast<float>(static_cast<double>(part) * 100 / static_cast<double>(whole)) : 100;
}

/// The entry of a table such as `townLevelSplit` for a level counted from 1. None at the top level.
constexpr std::optional<int> expToLeaveLevel(std::span<const int> split, int level) {
    return level >= 1 && level <= std::ssize(split) ? std::optional(split[level - 1]) : std::nullopt;
}

}  // namespace kyv
