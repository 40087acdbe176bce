#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Common.h"
#include "foundation/Tiles.h"

namespace engine::net {
class HttpClient;
struct HttpResponse;
}  // namespace engine::net

namespace kyv {

// The game clock: the device's, corrected to the server's at each login. Any thread.

void adjustTime(std::int64_t serverMs);
std::int64_t currentTimeMillis();
std::int64_t currentTimeMicros();
/// The device's own time as an HTTP date, in English whatever the locale.
std::string currentTimeRfc1123();

/// Empty pieces are kept, so there is always at least one. An empty delimiter splits nothing.
std::vector<std::string> splitStringByDelimiter(std::string_view text, std::string_view delimiter);

std::string b64encode(std::string_view bytes);
/// Reads the URL-safe alphabet too. Padding is optional, and a foreign character counts as 0.
std::string b64decode(std::string_view text);

/// A buffer size that always holds what `CompressData` makes of `length` bytes.
int GetMaxCompressedLen(int length);
/// One zlib stream (not gzip). Both return the length written, or -1 when the input is damaged or does not fit.
int CompressData(const unsigned char* source, int sourceLength, unsigned char* target, int capacity);
int UncompressData(const unsigned char* source, int sourceLength, unsigned char* target, int capacity);

/// Posts JSON to `currentPostServer` + `path`. The callback runs on the main thread, and ends with `client`.
void httpPostSend(net::HttpClient& client, const std::string& path, std::string body,
                  std::function<void(const net::HttpResponse&)> callback);

/// The facing nearest to an angle in map coordinates. Each quarter includes its upper bound.
Direction getDirectionFromAngle(float radians);
/// The facing from `b` towards `a`, both in map pixels.
Direction getDirectionFromVecDiff(Vec2 a, Vec2 b);

/// Whether this build goes out through a distribution channel.
constexpr bool isChannelBuild() { return true; }

}  // namespace kyv
