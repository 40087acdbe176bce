#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Numbers and separated fields in texts from outside. Nothing here fails on any input. Any thread.
namespace kyv {

/// The number that the text starts with, after blanks and a sign: "12ab" is 12, and "" or "ab" is 0. A number too
/// large for the type gives the nearest one that fits.
int leadingInt(std::string_view text);
std::int64_t leadingInt64(std::string_view text);
/// Always finite.
float leadingFloat(std::string_view text);

/// The number, when the text is one that fits and nothing else. Blanks and line ends around it are allowed.
std::optional<int> parseInt(std::string_view text);
std::optional<std::int64_t> parseInt64(std::string_view text);
/// `parseInt`, and from `min` to `max`, both included.
std::optional<int> parseIntInRange(std::string_view text, int min, int max);

/// A text cut at a separator. "a,,b" has three fields and "" has one. A field past the end reads as empty.
class Fields {
public:
    explicit Fields(std::string_view text, char separator = ',', std::size_t maxFields = SIZE_MAX);

    /// At most `count` fields, the last of which keeps its commas: `Fields::first(2, "5,{…}")` for a map id and JSON.
    static Fields first(std::size_t count, std::string_view text) { return Fields(text, ',', count); }

    std::size_t size() const { return fields_.size(); }
    const std::string& operator[](std::size_t index) const;
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

    /// Tolerant, like `leadingInt`.
    int intAt(std::size_t index) const { return leadingInt((*this)[index]); }
    std::int64_t int64At(std::size_t index) const { return leadingInt64((*this)[index]); }
    float floatAt(std::size_t index) const { return leadingFloat((*this)[index]); }
    /// Every field, tolerantly.
    std::vector<int> ints() const;

    /// Checked, like `parseIntInRange`.
    std::optional<int> intInRange(std::size_t index, int min, int max) const {
        return parseIntInRange((*this)[index], min, max);
    }

private:
    std::vector<std::string> fields_;
};

}  // namespace kyv
