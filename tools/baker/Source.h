#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace baker {

namespace fs = std::filesystem;

/// A place in a source file.
struct Where {
    const char* file = "";  ///< Lives as long as the process.
    int line = 0;

    static Where at(const fs::path& file, int line = 1);
    std::string text() const { return fmt::format("{}:{}", file, line); }
};

/// A mistake in a source. It stops the bake.
struct Mistake : std::runtime_error {
    template <class... Args>
    Mistake(const Where& where, fmt::format_string<Args...> format, Args&&... args)
        : runtime_error(where.text() + ": error: " + fmt::format(format, std::forward<Args>(args)...)) {}
};

struct Pair {
    double x = 0;
    double y = 0;
};

/// An XML element, or a run of text when it has no tag. The readers throw a Mistake on what they cannot read.
struct Element {
    std::string tag;
    std::string content;  ///< Of a run of text.
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Element> children;
    Where where;

    bool isText() const { return tag.empty(); }
    /// The runs of text directly inside, joined.
    std::string text() const;

    const std::string* find(std::string_view name) const;
    void set(std::string_view name, std::string value);
    const std::string& required(std::string_view name) const;
    std::string string(std::string_view name, std::string_view fallback = "") const;
    double number(std::string_view name, std::optional<double> fallback = {}) const;
    bool flag(std::string_view name, bool fallback = false) const;
    /// Blank-separated; empty when absent. A `count` other than 0 must be met.
    std::vector<double> numbers(std::string_view name, std::size_t count = 0) const;
    Pair pair(std::string_view name, std::optional<Pair> fallback = {}) const;
    /// Refuses every attribute that is not among the blank-separated `names`.
    void allowOnly(std::string_view names) const;
};

std::string readFile(const fs::path& file);
/// Every file below `folder` with that extension (any when empty), sorted. No folder, no files.
std::vector<fs::path> filesBelow(const fs::path& folder, std::string_view extension = "");
/// The file's root element.
Element readXml(const fs::path& file);
/// The file's text, once it is known to be JSON.
std::string readJsonText(const fs::path& file);

std::vector<std::string> words(std::string_view text);
std::vector<std::string> split(std::string_view text, char separator);
std::string_view trimmed(std::string_view text);
std::optional<double> toNumber(std::string_view text);
/// Without an exponent or trailing zeros, to four places.
std::string numberText(double value);
std::string escapedXml(std::string_view text);
/// A JSON string.
std::string jsonString(std::string_view text);

}  // namespace baker
