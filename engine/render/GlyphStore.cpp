/*
 * Keeps drawn glyphs in one file for each kind and font path, and gives them back by code, size
 * and outline. `records_` holds the same bytes as the file, header first, and `places_` tells
 * where in it each record starts. `of` makes a store, whose constructor reads the file and checks
 * it against the font by stamp or, failing that, by digest; `find` and `add` then work in memory
 * alone. Nothing reaches the disk until `save`, which appends the new records or, when `changed_`
 * is set, writes the whole file.
 */
#include "engine/render/GlyphStore.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>

#include "engine/core/Lasting.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Sha256.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "kyv glyphs 1\n";
// The length of a SHA-256 in hexadecimal digits.
constexpr std::size_t kDigestLength = 64;
constexpr std::size_t kStampLength = 5 * sizeof(std::uint64_t);
// 13 + 64 + 40 = 117 bytes, where the first record starts. `save` must write a header of just this
// length, or the offsets in `places_` would be wrong.
constexpr std::size_t kHeaderLength = kMagic.size() + kDigestLength + kStampLength;
/// Code, size, outline, left, top, width, rows and the three lengths; the coverage follows.
constexpr std::size_t kRecordHead = 4 + 2 + 2 + 4 + 4 + 2 + 2 + 3 * 4;
/// A store that has grown to this keeps the glyphs that it has; the others are drawn in each start.
constexpr std::size_t kMostBytes = std::size_t{2} << 20;
// Size, outline, width and rows are each stored in 16 bits.
constexpr int kLargestSide = 0xffff;

// Keys are distinct only while size and outline lie between 0 and 65535, which `add` checks before
// it stores anything.
std::uint64_t keyOf(char32_t code, int size, int outline) {
    return std::uint64_t{code} << 32 | static_cast<std::uint64_t>(size) << 16 | static_cast<std::uint64_t>(outline);
}

// Writes the value's bytes as they lie in memory, so the file is in the byte order of the machine
// that wrote it.
template <class T>
void put(std::string& bytes, T value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Moves `at` past what it took, and checks no bounds: the caller must know that the bytes are
// there. It copies because records start at odd offsets, where a value could not be read in place.
template <class T>
T take(std::string_view bytes, std::size_t& at) {
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

struct Stores {
    std::map<std::string, std::unique_ptr<GlyphStore>, std::less<>> all;
};

/// In one allocation: the heap keeps the holes of a string grown piece by piece resident.
std::optional<std::string> readFile(const std::filesystem::path& file) {
    // Opened at its end, so that `tellg` gives the size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0 || !in.seekg(0)) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), size)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

GlyphStore& GlyphStore::of(std::string_view kind, const std::filesystem::path& font) {
    const std::string name = fmt::format("{}\n{}", kind, font.string());
    auto& stores = lasting<Stores>().all;
    if (const auto found = stores.find(name); found != stores.end()) {
        return *found->second;
    }
    // Named by the digest of the font's path, not of its contents: a font replaced under the same
    // path finds the old file, and `read` then tells whether its glyphs still hold.
    const std::filesystem::path file = files::writableFolder() / "data" /
                                       fmt::format("glyphs-{}-{}.bin", kind, sha256::hex(font.string()).substr(0, 16));
    return *stores.emplace(name, std::make_unique<GlyphStore>(file, font)).first->second;
}

void GlyphStore::saveChanged() {
    for (const auto& [name, store] : lasting<Stores>().all) {
        store->save();
    }
}

// `stamp_` is taken from the member `font_`, as the parameter has been moved from by then; `font_`
// must stay declared before it.
GlyphStore::GlyphStore(std::filesystem::path file, std::filesystem::path font)
    : file_(std::move(file)), font_(std::move(font)), stamp_(stampOf(font_)) {
    read();
}

std::optional<GlyphStore::Stamp> GlyphStore::stampOf(const std::filesystem::path& font) {
    struct stat status {};
    if (::stat(font.c_str(), &status) != 0) {
        return std::nullopt;
    }
    const auto nanos = [](const timespec& time) {
        return static_cast<std::uint64_t>(time.tv_sec) * 1'000'000'000 + static_cast<std::uint64_t>(time.tv_nsec);
    };
    // The time of the status change is there beside that of the contents, as a program can set the
    // latter back after writing but not the former.
    return Stamp{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                 static_cast<std::uint64_t>(status.st_size), nanos(status.st_mtim), nanos(status.st_ctim)};
}

// Each early return leaves `records_` empty, and the first `add` then starts the store afresh.
// Without a stamp the font cannot be checked, so nothing is taken from the file.
void GlyphStore::read() {
    std::optional<std::string> bytes = readFile(file_);
    if (!bytes || !stamp_) {
        return;
    }
    if (bytes->size() < kHeaderLength || !bytes->starts_with(kMagic)) {
        log::warning("the kept glyphs {} are damaged; they are drawn again", file_.filename().string());
        return;
    }
    std::size_t at = kMagic.size();
    const std::string digest = bytes->substr(at, kDigestLength);
    at += kDigestLength;
    Stamp stamp;
    for (std::uint64_t* field : {&stamp.device, &stamp.inode, &stamp.bytes, &stamp.modified, &stamp.changed}) {
        *field = take<std::uint64_t>(*bytes, at);
    }
    // An equal stamp spares reading the whole font: the digest in the header is taken as its own,
    // and `save` can use it again.
    if (stamp == *stamp_) {
        digest_ = digest;
    } else if (this->digest() != digest) {
        log::info("the kept glyphs {} are of another font file; they are drawn again", file_.filename().string());
        changed_ = true;
        return;
    } else {
        // The same font, written again or copied: the store is written with its new stamp.
        changed_ = true;
    }
    const std::string_view records = *bytes;
    std::size_t whole = kHeaderLength;
    while (records.size() - whole >= kRecordHead) {
        std::size_t field = whole;
        const auto code = take<std::uint32_t>(records, field);
        const auto size = take<std::uint16_t>(records, field);
        const auto outline = take<std::uint16_t>(records, field);
        // Skips left and top. The three lengths are not read either, but `kRecordHead` counts
        // them.
        field += 8;
        const std::size_t width = take<std::uint16_t>(records, field);
        const std::size_t rows = take<std::uint16_t>(records, field);
        // A picture of 10 × 12 in the record at 117 ends at 117 + 32 + 120 = 269, where the next
        // one starts.
        const std::size_t end = whole + kRecordHead + width * rows;
        if (end > records.size()) {
            break;
        }
        places_[keyOf(code, size, outline)] = whole;
        whole = end;
    }
    // A record cut short, as by a crash while it was added, is written again with the whole ones.
    if (whole != bytes->size()) {
        log::warning("the kept glyphs {} end in a damaged record; the others are kept", file_.filename().string());
        changed_ = true;
        bytes->resize(whole);
    }
    records_ = std::move(*bytes);
    // With `changed_` set, `saved_` does not matter, since the whole file is written.
    if (!changed_) {
        saved_ = records_.size();
    }
}

const std::string& GlyphStore::digest() {
    if (digest_.empty() && stamp_) {
        digest_ = sha256::hexOfFile(font_).value_or("");
    }
    return digest_;
}

std::optional<GlyphStore::Shape> GlyphStore::find(char32_t code, int size, int outline) const {
    const auto found = places_.find(keyOf(code, size, outline));
    if (found == places_.end()) {
        return std::nullopt;
    }
    const std::string_view records = records_;
    // Past code, size and outline. The fields from here on must be taken in the order in which
    // `add` puts them.
    std::size_t at = found->second + 8;
    Shape shape;
    shape.left = take<std::int32_t>(records, at);
    shape.top = take<std::int32_t>(records, at);
    shape.width = take<std::uint16_t>(records, at);
    shape.rows = take<std::uint16_t>(records, at);
    shape.advanceX = take<float>(records, at);
    shape.advanceY = take<float>(records, at);
    shape.lineHeight = take<float>(records, at);
    shape.coverage = {reinterpret_cast<const std::uint8_t*>(records.data() + at),
                      static_cast<std::size_t>(shape.width) * static_cast<std::size_t>(shape.rows)};
    return shape;
}

void GlyphStore::add(char32_t code, int size, int outline, const Shape& shape) {
    const std::size_t area = static_cast<std::size_t>(shape.width) * static_cast<std::size_t>(shape.rows);
    // A glyph out of range, with coverage of the wrong length, or too much for a full store is
    // passed over without a word; its caller still has it, and a later start draws it again.
    const bool fits = std::min({size, outline, shape.width, shape.rows}) >= 0 &&
                      std::max({size, outline, shape.width, shape.rows}) <= kLargestSide &&
                      shape.coverage.size() == area &&
                      records_.size() + kRecordHead + area <= kHeaderLength + kMostBytes;
    if (!fits || places_.contains(keyOf(code, size, outline))) {
        return;
    }
    // The first glyph of a store that was not there writes it whole.
    if (records_.empty()) {
        // Zeros hold the header's place, so that offsets are right from the first record on;
        // `save` fills them in.
        records_.assign(kHeaderLength, '\0');
        changed_ = true;
    }
    places_[keyOf(code, size, outline)] = records_.size();
    put(records_, static_cast<std::uint32_t>(code));
    put(records_, static_cast<std::uint16_t>(size));
    put(records_, static_cast<std::uint16_t>(outline));
    put(records_, static_cast<std::int32_t>(shape.left));
    put(records_, static_cast<std::int32_t>(shape.top));
    put(records_, static_cast<std::uint16_t>(shape.width));
    put(records_, static_cast<std::uint16_t>(shape.rows));
    put(records_, shape.advanceX);
    put(records_, shape.advanceY);
    put(records_, shape.lineHeight);
    records_.append(reinterpret_cast<const char*>(shape.coverage.data()), area);
}

bool GlyphStore::save() {
    if (!changed_ && saved_ == records_.size()) {
        return true;
    }
    // Glyphs drawn from a font file that has been written since are not kept under either digest.
    const std::string& digest = this->digest();
    // The stamp is taken anew after the digest, so a font written while it was being read shows
    // here as well. The glyphs stay in memory for `find`.
    if (digest.size() != kDigestLength || !stamp_ || stampOf(font_) != stamp_) {
        changed_ = false;
        saved_ = records_.size();
        return false;
    }
    bool written = false;
    if (changed_) {
        std::string header(kMagic);
        header += digest;
        for (const std::uint64_t field :
             {stamp_->device, stamp_->inode, stamp_->bytes, stamp_->modified, stamp_->changed}) {
            put(header, field);
        }
        // Also right for a store emptied because its font changed, with nothing added since: the
        // file then becomes a header alone.
        records_.replace(0, kHeaderLength, header);
        std::error_code ignored;  // Shows as a failed write.
        std::filesystem::create_directories(file_.parent_path(), ignored);
        written = files::writeAtomically(file_, records_);
    } else {
        // What was added since is appended: a store that a crash cuts short keeps its whole records.
        std::ofstream out(file_, std::ios::binary | std::ios::app);
        // Only the bytes from `saved_` on. The flush makes a full disk show here, where the result
        // can still be told.
        written =
            out.write(records_.data() + saved_, static_cast<std::streamsize>(records_.size() - saved_)) && out.flush();
    }
    if (!written) {
        log::warning("cannot keep the glyphs in {}", file_.filename().string());
    }
    // A store that cannot be written is not tried again in each frame.
    changed_ = false;
    saved_ = records_.size();
    return written;
}

}  // namespace engine
