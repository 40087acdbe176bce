#include "foundation/Fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kyv {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

/// Without the leading blanks and the plus sign, which `from_chars` does not take.
std::string_view fromFirstDigit(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    if (text.starts_with('+') && !text.starts_with("+-")) {
        text.remove_prefix(1);
    }
    return text;
}

template <class Int>
Int leading(std::string_view text) {
    text = fromFirstDigit(text);
    Int value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range) {
        return text.starts_with('-') ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
    }
    return value;
}

template <class Int>
std::optional<Int> whole(std::string_view text) {
    text = fromFirstDigit(text);
    text = text.substr(0, text.find_last_not_of(kBlanks) + 1);
    Int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int leadingInt(std::string_view text) { return leading<int>(text); }
std::int64_t leadingInt64(std::string_view text) { return leading<std::int64_t>(text); }

float leadingFloat(std::string_view text) {
    text = fromFirstDigit(text);
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::isfinite(value) ? value : 0;
}

std::optional<int> parseInt(std::string_view text) { return whole<int>(text); }
std::optional<std::int64_t> parseInt64(std::string_view text) { return whole<std::int64_t>(text); }

std::optional<int> parseIntInRange(std::string_view text, int min, int max) {
    const std::optional<int> value = parseInt(text);
    return value && *value >= min && *value <= max ? value : std::nullopt;
}

Fields::Fields(std::string_view text, char separator, std::size_t maxFields) {
    for (std::size_t end; fields_.size() + 1 < maxFields && (end = text.find(separator)) != text.npos;) {
        fields_.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    fields_.emplace_back(text);
}

const std::string& Fields::operator[](std::size_t index) const {
    static const std::string missing;
    return index < fields_.size() ? fields_[index] : missing;
}

std::vector<int> Fields::ints() const {
    std::vector<int> values(fields_.size());
    std::ranges::transform(fields_, values.begin(), leadingInt);
    return values;
}

}  // namespace kyv
