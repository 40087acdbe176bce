#pragma once

#include <string>
#include <string_view>

/// UTF-8 text. Each byte that is not part of a valid character counts as one U+FFFD.
namespace engine::utf8 {

std::u32string decode(std::string_view text);
std::string encode(std::u32string_view text);
/// The number of characters.
std::size_t length(std::string_view text);
/// At most the first `count` characters.
std::string_view firstCharacters(std::string_view text, std::size_t count);
/// The longest run of whole characters from the start that fits into `bytes`.
std::string_view firstBytes(std::string_view text, std::size_t bytes);

}  // namespace engine::utf8
