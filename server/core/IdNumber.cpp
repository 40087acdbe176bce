/*
 * Checks identity numbers of 15 or 18 characters, computes the check character of the long form,
 * and works with dates as plain yyyymmdd integers.
 */
#include "server/core/IdNumber.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "engine/core/Clock.h"

namespace server::idnumber {

using namespace std::chrono;

std::optional<int> birthday(std::string_view number) {
    const bool isShort = number.size() == 15;
    // Leaves out the 18th character, which may be an X; a 15-digit number is taken whole.
    const std::string_view digits = number.substr(0, 17);
    const bool allDigits = std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
    if (!allDigits || (!isShort && (number.size() != 18 || completed(digits) != number))) {
        return std::nullopt;
    }
    const int date = std::stoi(isShort ? "19" + std::string(number.substr(6, 6)) : std::string(number.substr(6, 8)));
    // Splits 19900230 into 1990, 2 and 30, which is no date, so the number is rejected.
    const bool exists = (year(date / 10000) / (date / 100 % 100) / (date % 100)).ok();
    return exists ? std::optional(date) : std::nullopt;
}

std::string completed(std::string_view digits) {
    constexpr std::array kWeights{7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (std::size_t i = 0; i < std::min(digits.size(), kWeights.size()); ++i) {
        // The low four bits of an ASCII digit are its value. A 1 followed by sixteen zeros sums to
        // 7, and index 7 gives '5'.
        sum += (digits[i] & 0xf) * kWeights[i];
    }
    return std::string(digits) + "10X98765432"[sum % 11];
}

int ageToday(int birthday) {
    const year_month_day today(floor<days>(sys_time<milliseconds>(milliseconds(engine::Clock::millis()))));
    const auto monthAndDay = static_cast<unsigned>(today.month()) * 100 + static_cast<unsigned>(today.day());
    const int date = static_cast<int>(today.year()) * 10000 + static_cast<int>(monthAndDay);
    // Whole years: from 20000615 to 20240614 is 239999, so 23, and a day later 240000 gives 24. A
    // future birthday needs its own case, as the division would round a small negative difference
    // to 0.
    return date < birthday ? -1 : (date - birthday) / 10000;
}

}  // namespace server::idnumber
