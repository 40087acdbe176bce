/*
 * Breaks a text into lines in one pass, measuring each character as it comes. breakLines appends
 * characters to an open line and, before each, asks carriedOver whether the line has to end there.
 * The answer can send characters already appended on to the next line; they are then taken off and
 * read again, so `measure` must give the same advance each time.
 */
#include "foundation/labels/LineBreaking.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace kyv {
namespace {

constexpr std::u32string_view noNewLineList = U"，。！？”’）》";
constexpr std::u32string_view forceNewLineList = U"《（“‘";
constexpr char32_t kEllipsis = U'…';

bool isWordLetter(char32_t code) { return code >= 33 && code <= 126; }
bool isAmong(std::u32string_view signs, char32_t code) { return signs.find(code) != signs.npos; }

/// Whether the line ends before the first character of `rest`, and if so how many of its own go to the next line.
std::optional<std::size_t> carriedOver(const LabelLines::Line& line, std::u32string_view rest, float advance,
                                       float limit, bool mayOverhang) {
    const char32_t code = rest.front();
    const bool overflows = line.width + advance > limit;
    // The next character is taken to be as wide as this one, which saves measuring ahead.
    const bool secondWouldOverflow = rest.size() > 1 && line.width + 2 * advance > limit;
    if (isWordLetter(code) && overflows) {
        // Counts the word letters at the line's end: with "ab cd" and an overflowing "e", 2 go
        // over and "cde" stays whole. A line that is one word from its start has no gap and is cut
        // at the limit.
        const auto gap = std::find_if_not(line.text.rbegin(), line.text.rend(), isWordLetter);
        if (gap != line.text.rend()) {
            return static_cast<std::size_t>(gap - line.text.rbegin());
        }
    }
    if (isAmong(forceNewLineList, code) && !overflows && secondWouldOverflow) {
        return 0;
    }
    if (code == kEllipsis && (overflows || (secondWouldOverflow && rest[1] == kEllipsis))) {
        const std::size_t before = line.text.find_last_not_of(kEllipsis) + 1;
        // At least one character must stay behind. Otherwise the line would end empty and the same
        // break would come up again without end. "abc" before an ellipsis gives 3 - 3 + 1, so "c"
        // goes along with it.
        if (before >= 2) {
            return line.text.size() - before + 1;
        }
    }
    // Zero ends the line with nothing moved, while no value lets the character join it.
    return overflows && !mayOverhang ? std::optional<std::size_t>(0) : std::nullopt;
}

}  // namespace

LabelLines breakLines(std::u32string_view given, float limit, float spacing,
                      const std::function<LetterMetrics(char32_t)>& measure) {
    std::u32string text(given);
    std::erase(text, U'\r');

    LabelLines result;
    LabelLines::Line line;
    const auto endLine = [&] {
        result.widest = std::max(result.widest, line.width);
        result.height += result.lineHeight + spacing;
        result.lines.push_back(std::exchange(line, {}));
    };
    bool hold = false;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == U'\n') {
            endLine();
            ++at;
            continue;
        }
        const LetterMetrics letter = measure(text[at]);
        // An empty line takes its first character however wide it is, so a limit narrower than one
        // character still makes progress.
        if (limit > 0 && !line.text.empty()) {
            // In a row of closing signs the permission alternates, so two neighbours cannot both
            // overhang.
            hold = isAmong(noNewLineList, text[at]) && !hold;
            if (const auto carried =
                    carriedOver(line, std::u32string_view{text}.substr(at), letter.advance, limit, hold)) {
                for (std::size_t i = 0; i < *carried; ++i) {
                    line.width -= measure(text[--at]).advance;
                    line.text.pop_back();
                }
                endLine();
                continue;
            }
        }
        line.text += text[at++];
        line.width += letter.advance;
        result.lineHeight = std::max(result.lineHeight, letter.lineHeight);
    }
    if (!line.text.empty()) {
        endLine();
    }
    result.height -= spacing;
    return result;
}

}  // namespace kyv
