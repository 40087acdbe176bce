#pragma once

#include "server/core/Request.h"

namespace server {

/// Who the player is to others, and when their world began.
struct Profile {
    static constexpr std::string_view kSection = "profile";

    std::string name;
    /// The card whose portrait stands for the player.
    int avatar = 1;
    /// Seasons count from here, a week each.
    std::int64_t worldStart = 0;

    void fields(auto& field) { field("name", name)("avatar", avatar)("worldStart", worldStart); }
    void start(Request& request);

    /// 0 to 3, spring to winter.
    int seasonAt(std::int64_t time) const;
};

}  // namespace server
