#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Resident identity numbers. A birthday is written as one number: 19900131.
namespace server::idnumber {

/// The birthday in a number of 15 or 18 characters; nothing when its form, date or check character is wrong.
std::optional<int> birthday(std::string_view number);
/// The 17 digits followed by their check character.
std::string completed(std::string_view digits);
/// Whole years by the engine's clock; negative before the birthday itself.
int ageToday(int birthday);

}  // namespace server::idnumber
