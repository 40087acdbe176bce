#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::gzip {

inline constexpr std::size_t kDefaultLimit = std::size_t{64} << 20;

/// Whether the bytes begin as a gzip stream does.
bool looksCompressed(std::string_view bytes);
/// Inflates a gzip or zlib stream. Nothing when it is damaged, cut short or would exceed `limit` bytes.
std::optional<std::string> decompress(std::string_view bytes, std::size_t limit = kDefaultLimit);
/// A gzip stream.
std::string compress(std::string_view bytes);

}  // namespace engine::gzip
