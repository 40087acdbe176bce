/*
 * Splits a request's text at its separator and turns each piece into a number or a text, throwing
 * Malformed at the first that does not fit. All readers except text go through field, which moves
 * the position and counts, so that messages can name the field at fault.
 */
#include "server/core/Arguments.h"

#include <charconv>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Utf8.h"

namespace server {
namespace {

/// Of the list that a message quotes.
constexpr std::size_t kQuotedBytes = 60;

}  // namespace

void refuse(std::string_view why) { throw Refused(std::string(why)); }

int Arguments::integer() { return integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()); }

int Arguments::integer(int low, int high) {
    // Read in 64 bits first, so that a number too large for an int is reported with its value and
    // the allowed range.
    const std::int64_t value = integer64();
    if (value < low || value > high) {
        throw Malformed(fmt::format("{} is {}, not from {} to {}", lastField(), value, low, high));
    }
    return static_cast<int>(value);
}

std::int64_t Arguments::integer64() {
    const std::string_view digits = field();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Reading must use up the whole field: "12a" stops at "a" and throws. So do " 5" and "+5",
    // which from_chars does not accept, and numbers beyond 64 bits.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        throw Malformed(digits.empty() ? fmt::format("{} is empty where a number belongs", lastField())
                                       : fmt::format("{} is \"{}\", which is no number", lastField(),
                                                     engine::utf8::firstBytes(digits, kQuotedBytes)));
    }
    return value;
}

std::string_view Arguments::field() {
    // Counted before the check, so that the message names the field that is missing and not the
    // one before it.
    ++fieldsRead_;
    if (atEnd_) {
        throw Malformed(fmt::format("{} is missing", lastField()));
    }
    const std::size_t end = rest_.find(separator_);
    const std::string_view result = rest_.substr(0, end);
    // The end is reached when no separator follows. "5," therefore has two fields, "5" and an
    // empty one, while an empty request has none.
    atEnd_ = end == std::string_view::npos;
    rest_ = atEnd_ ? std::string_view() : rest_.substr(end + 1);
    return result;
}

std::string Arguments::lastField() const {
    return fmt::format("field {} of \"{}\"", fieldsRead_, engine::utf8::firstBytes(whole_, kQuotedBytes));
}

std::string_view Arguments::text() {
    // Bytes that do not come back the same after decoding and encoding were not proper UTF-8.
    if (engine::utf8::encode(engine::utf8::decode(rest_)) != rest_) {
        throw Malformed("a text is not UTF-8");
    }
    atEnd_ = true;
    return std::exchange(rest_, {});
}

std::vector<int> Arguments::integers() {
    std::vector<int> values;
    // With nothing left the list is empty, but a trailing separator leaves an empty field, which
    // throws.
    while (!atEnd_) {
        values.push_back(integer());
    }
    return values;
}

}  // namespace server
