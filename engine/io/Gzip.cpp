/*
 * Packs and unpacks whole byte strings in memory with zlib, inflating chunk by chunk under a size
 * limit and deflating in a single call.
 */
#include "engine/io/Gzip.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>

namespace engine::gzip {
namespace {

// zlib takes the wrapper as an addend to the window bits: 16 writes a gzip header, 32 detects gzip
// or zlib when reading.
constexpr int kGzipHeader = 16;
constexpr int kAnyHeader = 32;

// The stream only points at the bytes, which must outlive it.
z_stream streamOver(std::string_view bytes) {
    z_stream stream{};
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    return stream;
}

}  // namespace

bool looksCompressed(std::string_view bytes) { return bytes.starts_with("\x1f\x8b"); }

std::optional<std::string> decompress(std::string_view bytes, std::size_t limit) {
    z_stream stream = streamOver(bytes);
    if (inflateInit2(&stream, MAX_WBITS + kAnyHeader) != Z_OK) {
        return std::nullopt;
    }
    // What would pass the limit is never held: a small text that unpacks to far more costs no more than the limit.
    std::string result;
    std::array<char, 16384> chunk;
    int status = Z_OK;
    bool within = true;
    // On input that is cut short inflate reports no progress instead of Z_STREAM_END, which ends
    // the loop and yields nothing.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = chunk.size();
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = chunk.size() - stream.avail_out;
        // The subtraction cannot wrap, since the result never grows past the limit.
        if (produced > limit - result.size()) {
            within = false;
            break;
        }
        result.append(chunk.data(), produced);
    }
    inflateEnd(&stream);
    if (!within || status != Z_STREAM_END) {
        return std::nullopt;
    }
    return result;
}

std::string compress(std::string_view bytes) {
    z_stream stream = streamOver(bytes);
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, MAX_WBITS + kGzipHeader, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so that one Z_FINISH call completes the stream; the unused rest is
    // cut off after.
    std::string result(deflateBound(&stream, bytes.size()), '\0');
    stream.next_out = reinterpret_cast<Bytef*>(result.data());
    stream.avail_out = static_cast<uInt>(result.size());
    deflate(&stream, Z_FINISH);
    result.resize(stream.total_out);
    deflateEnd(&stream);
    return result;
}

}  // namespace engine::gzip
