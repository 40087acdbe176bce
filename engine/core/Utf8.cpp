/*
 * Turns UTF-8 bytes into code points and back, and cuts texts between characters. characterAt
 * reads one character and tells how many bytes it took; decode and the two cutting functions
 * advance by that count, so they agree on where characters end. The cut results are views into the
 * caller's text.
 */
#include "engine/core/Utf8.h"

namespace engine::utf8 {
namespace {

constexpr char32_t kReplacement = 0xfffd;

struct Character {
    char32_t code;
    std::size_t bytes;
};

bool isScalar(char32_t code) { return code <= 0x10ffff && (code < 0xd800 || code > 0xdfff); }

// Needs `at` below the text's size. A bad sequence takes one byte, so callers still advance and
// reading resumes at the very next byte.
Character characterAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    const std::size_t bytes = lead >= 0xf8 ? 0 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
    if (bytes == 0 || at + bytes > text.size()) {
        return {kReplacement, 1};
    }
    // Keeps the lead's payload bits: for E2 82 AC the mask is 0x0f, leaving 2, and the loop makes
    // 0x82, then 0x20ac.
    char32_t code = lead & (0x7f >> bytes);
    for (std::size_t i = 1; i < bytes; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80) {
            return {kReplacement, 1};
        }
        code = code << 6 | (next & 0x3f);
    }
    // The smallest code that needs each length; C0 80 would give 0, below 0x80, and is refused as
    // overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return code >= kSmallest[bytes] && isScalar(code) ? Character{code, bytes} : Character{kReplacement, 1};
}

}  // namespace

std::u32string decode(std::string_view text) {
    std::u32string result;
    for (std::size_t at = 0; at < text.size();) {
        const Character character = characterAt(text, at);
        result += character.code;
        at += character.bytes;
    }
    return result;
}

std::string encode(std::u32string_view text) {
    std::string result;
    for (const char32_t given : text) {
        const char32_t code = isScalar(given) ? given : kReplacement;
        const int following = code < 0x80 ? 0 : code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
        static constexpr char32_t kLeads[] = {0, 0xc0, 0xe0, 0xf0};
        result += static_cast<char>(kLeads[following] | code >> (6 * following));
        for (int i = following - 1; i >= 0; --i) {
            result += static_cast<char>(0x80 | (code >> (6 * i) & 0x3f));
        }
    }
    return result;
}

std::size_t length(std::string_view text) { return decode(text).size(); }

std::string_view firstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (; count > 0 && end < text.size(); --count) {
        end += characterAt(text, end).bytes;
    }
    return text.substr(0, end);
}

std::string_view firstBytes(std::string_view text, std::size_t bytes) {
    std::size_t end = 0;
    // Stops before a character that would cross the limit: a three-byte character after "a" does
    // not fit into 3 bytes.
    while (end < text.size() && end + characterAt(text, end).bytes <= bytes) {
        end += characterAt(text, end).bytes;
    }
    return text.substr(0, end);
}

}  // namespace engine::utf8
