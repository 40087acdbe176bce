#pragma once

#include <optional>

/// What the task journals share. Main thread.
namespace kyv {

/// The section of the journals that lists missions of a category: 0 the main line, 1 settle, 2 story. Daily missions
/// (2) have one only when taken from the mailbox, and the rest none.
constexpr std::optional<int> sectionOfCategory(int category) {
    switch (category) {
        case 0: return 0;
        case 4: return 1;
        case 1: return 2;
        default: return std::nullopt;
    }
}

/// Where daily missions taken from the mailbox are listed.
inline constexpr int kMailboxSection = 1;

}  // namespace kyv
