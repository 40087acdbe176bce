/*
 * Corrects the device's clock to the server's and gathers conversions for dates, text, base64,
 * zlib streams, JSON posts and facings. The one piece of changing state here is the atomic
 * `timeDiff`: `adjustTime` writes it and both game-clock readers subtract it, so before the first
 * adjustment they give the device's own time. The zlib pair reports failure as -1, while
 * `b64decode` has no way to report a malformed text.
 */
#include "foundation/Utilities.h"

#include <array>
#include <atomic>
#include <chrono>
#include <numbers>

#include <zlib.h>

#include "engine/core/Clock.h"
#include "engine/net/HttpClient.h"
#include "foundation/Tables.h"
#include "foundation/TrustedAuthorities.h"

namespace kyv {
namespace {

/// The device's time minus the server's, in milliseconds.
std::atomic<std::int64_t> timeDiff = 0;

// A letter's position is its value: 'A' is 0, 'a' 26, '0' 52 and '/' 63. `b64encode` indexes this
// directly and `kBase64Values` is its inverse, so the order must not change.
constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// Each letter's six bits: the alphabet's own, the letters that the other forms use in place of "+" and "/" ("-" and
/// "_", or "." and ","), and 0 for anything else.
constexpr std::array<unsigned char, 256> kBase64Values = [] {
    std::array<unsigned char, 256> values{};
    for (std::size_t index = 0; index < kBase64Alphabet.size(); ++index) {
        values[static_cast<unsigned char>(kBase64Alphabet[index])] = static_cast<unsigned char>(index);
    }
    values['-'] = values['.'] = 62;
    values['_'] = values[','] = 63;
    return values;
}();

// `char` may be signed; without the cast a byte from 128 on would become a negative index.
unsigned base64Value(char letter) { return kBase64Values[static_cast<unsigned char>(letter)]; }

}  // namespace

void adjustTime(std::int64_t serverMs) {
    // The bound keeps the microsecond clock from overflowing, whatever the server says.
    constexpr std::int64_t kLatestMs = std::int64_t{1} << 52;
    // With the device at 10,500 and the server at 10,000 the difference is 500, which the readers
    // take off again. The bound, about 4.5e15, is still about 4.5e18 in microseconds, below the
    // 9.2e18 that 64 bits hold.
    timeDiff = Clock::millis() - std::clamp<std::int64_t>(serverMs, 0, kLatestMs);
    log::info("Timediff: {}ms", timeDiff.load());
}

std::int64_t currentTimeMillis() { return Clock::millis() - timeDiff; }

std::int64_t currentTimeMicros() { return Clock::micros() - timeDiff * 1000; }

std::string currentTimeRfc1123() {
    using namespace std::chrono;
    static constexpr std::array kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

    const sys_seconds now{seconds{Clock::millis() / 1000}};
    // Rounding down to midnight leaves `time` between 0 and 86,399 seconds. 90,061 s after the
    // epoch is day 1 plus 01:01:01, printed as "Fri, 02 Jan 1970 01:01:01 GMT".
    const sys_days today = floor<days>(now);
    const year_month_day date{today};
    const hh_mm_ss time{now - today};
    return fmt::format("{}, {:02} {} {} {:02}:{:02}:{:02} GMT", kDays[weekday{today}.c_encoding()],
                       static_cast<unsigned>(date.day()), kMonths[static_cast<unsigned>(date.month()) - 1],
                       static_cast<int>(date.year()), time.hours().count(), time.minutes().count(),
                       time.seconds().count());
}

std::vector<std::string> splitStringByDelimiter(std::string_view text, std::string_view delimiter) {
    std::vector<std::string> pieces;
    // An empty delimiter would match at 0 and remove nothing, for ever, so it is ruled out first.
    // "a,,b" split at "," gives "a", "" and "b".
    for (std::size_t at = 0; !delimiter.empty() && (at = text.find(delimiter)) != std::string_view::npos;) {
        pieces.emplace_back(text.substr(0, at));
        text.remove_prefix(at + delimiter.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string b64encode(std::string_view bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::string_view group = bytes.substr(at, 3);
        unsigned bits = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            bits = bits << 8 | (i < group.size() ? static_cast<unsigned char>(group[i]) : 0u);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            // A group of n bytes gives n + 1 letters, and "=" fills the rest. "M" is 77, so its
            // letters have the values 19 and 16: "TQ==".
            text += i <= group.size() ? kBase64Alphabet[bits >> (18 - 6 * i) & 63] : '=';
        }
    }
    return text;
}

// Four letters at a time: the grids of the maps come as base64, half a megabyte of it at the start.
std::string b64decode(std::string_view text) {
    // The padding has to go first, because the size of the result is worked out from the letters
    // that remain.
    for (int padding = 0; padding < 2 && text.ends_with('='); ++padding) {
        text.remove_suffix(1);
    }
    // A last letter alone holds less than a byte.
    const std::size_t rest = text.size() % 4;
    // Two letters left over make one byte and three make two, so the buffer has exactly the room
    // that `out` walks through.
    std::string bytes(text.size() / 4 * 3 + (rest == 0 ? 0 : rest - 1), '\0');
    const auto value = [&](std::size_t at) -> unsigned { return base64Value(text[at]); };
    std::size_t at = 0;
    char* out = bytes.data();
    for (; at + 4 <= text.size(); at += 4) {
        const unsigned bits = value(at) << 18 | value(at + 1) << 12 | value(at + 2) << 6 | value(at + 3);
        *out++ = static_cast<char>(bits >> 16);
        *out++ = static_cast<char>(bits >> 8);
        *out++ = static_cast<char>(bits);
    }
    // Twelve bits hold one byte and four spare bits: "TQ" gives (19 << 6 | 16) >> 4 = 77, which is
    // "M".
    if (rest == 2) {
        *out = static_cast<char>((value(at) << 6 | value(at + 1)) >> 4);
    } else if (rest == 3) {
        const unsigned bits = value(at) << 12 | value(at + 1) << 6 | value(at + 2);
        *out++ = static_cast<char>(bits >> 10);
        *out = static_cast<char>(bits >> 2);
    }
    return bytes;
}

// The division rounds up, so a started block counts in full: 16,384 bytes give 16,395, and one
// byte more gives 16,401.
int GetMaxCompressedLen(int length) { return length + (length + 16383) / 16384 * 5 + 6; }

int CompressData(const unsigned char* source, int sourceLength, unsigned char* target, int capacity) {
    // A negative length would turn into a huge unsigned one in the casts below.
    if (sourceLength < 0 || capacity < 0) {
        return -1;
    }
    // zlib reads the capacity from `written` and puts the length produced in its place.
    auto written = static_cast<uLongf>(capacity);
    return compress(target, &written, source, static_cast<uLong>(sourceLength)) == Z_OK ? static_cast<int>(written)
                                                                                        : -1;
}

int UncompressData(const unsigned char* source, int sourceLength, unsigned char* target, int capacity) {
    if (sourceLength < 0 || capacity < 0) {
        return -1;
    }
    auto written = static_cast<uLongf>(capacity);
    return uncompress(target, &written, source, static_cast<uLong>(sourceLength)) == Z_OK ? static_cast<int>(written)
                                                                                          : -1;
}

void httpPostSend(net::HttpClient& client, const std::string& path, std::string body,
                  std::function<void(const net::HttpResponse&)> callback) {
    net::HttpRequest request;
    // The two are joined as they are, so the slash between them has to come from one of them.
    request.url = currentPostServer + path;
    request.method = "POST";
    request.headers = {"content-type: application/json; charset=UTF-8"};
    request.body = std::move(body);
    request.caFile = trustedAuthorities();
    client.send(std::move(request), std::move(callback));
}

// The bounds are floats, as the angles are: an angle of a diagonal, rounded to a float, lies a little beyond the same
// angle in double precision, and would fall into the quarter after the one whose upper bound it is.
Direction getDirectionFromAngle(float radians) {
    constexpr float kEighthTurn = std::numbers::pi_v<float> / 4;
    if (radians > -3 * kEighthTurn && radians <= -kEighthTurn) {
        return Direction::Up;
    }
    if (radians > -kEighthTurn && radians <= kEighthTurn) {
        return Direction::Right;
    }
    if (radians > kEighthTurn && radians <= 3 * kEighthTurn) {
        return Direction::Down;
    }
    // What remains lies beyond 135 degrees either way, with -135 itself included. Angles are not
    // wrapped, so they must already lie within half a turn of 0, as those of `atan2` do.
    return Direction::Left;
}

// With y growing downward, a point straight above `b` gives -90 degrees and so `Up`. Two equal
// points give 0, which is `Right`.
Direction getDirectionFromVecDiff(Vec2 a, Vec2 b) { return getDirectionFromAngle(std::atan2(a.y - b.y, a.x - b.x)); }

}  // namespace kyv
