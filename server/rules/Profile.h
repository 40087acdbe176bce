#pragma once

#include "server/core/Request.h"

namespace server {

/// Who the player is to others, and when their world began.
struct Profile {
    static constexpr std::string_view kSection = "profile";

    std::string name;
    /// The card whose portrait stands for the player.
    int avatar = 1;
    std::int64_t worldStart = 0;

    void fields(auto& field) { field("name", name)("avatar", avatar)("worldStart", worldStart); }
    void start(Request& request);
};

}  // namespace server
