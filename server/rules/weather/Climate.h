#pragma once

#include <array>
#include <cstdint>

#include "server/core/Request.h"

namespace server {

enum class Weather { Clear = 0, Rain = 1, HeavyRain = 2, Snow = 3, Wind = 4 };

/// An account's seasons and weather, past and future. The client works past days out from the same numbers, in the
/// same time zone. Times are milliseconds since 1970.
struct Climate {
    static constexpr std::string_view kSection = "climate";

    /// Spring lasts until the first Monday after this; then each week brings the next season. In the sample world the
    /// calendar does not wait for town level 13: it begins with the account.
    std::int64_t anchor = 0;
    /// A number from 1 to 100 for each day of the month, by which that day picks from its season's weathers.
    std::array<int, 32> rolls{};

    void fields(auto& field) { field("anchor", anchor)("rolls", rolls); }
    void start(Request& request);

    /// 0 to 3, spring to winter.
    int seasonAt(std::int64_t time) const;
    Weather weatherAt(std::int64_t time) const;
    bool rainsAt(std::int64_t time) const;
    /// The first moment after `time` at which season or weather may change.
    std::int64_t nextChange(std::int64_t time) const;
    /// For how long it rained between the two times.
    std::int64_t rainBetween(std::int64_t from, std::int64_t until) const;
};

}  // namespace server
