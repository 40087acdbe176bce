/*
 * Computes SHA-1 digests piece by piece and, on top of them, keyed HMAC digests. Bytes gather in a
 * 64-byte block, and whenever it fills up it is mixed into five state words. A digest takes Update
 * calls followed by Final, which writes the result and then resets the state, so the object can
 * start on the next message while GetHash still returns the last digest. The HMAC runs this cycle
 * twice on the same object, or three times for a long key.
 */
#include "foundation/Sha1.h"

#include <bit>
#include <fstream>

#include <fmt/format.h>

namespace kyv {
namespace {

std::string_view asText(const CSHA1::Digest& digest) {
    return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

}  // namespace

void CSHA1::Reset() {
    state_ = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    block_ = {};
    length_ = 0;
}

void CSHA1::Update(std::string_view bytes) {
    for (const char byte : bytes) {
        block_[length_++ % kBlockSize] = byte;
        if (length_ % kBlockSize == 0) {
            transform();
        }
    }
}

// Only feeds the bytes: the caller still has to call Final. The last, short read sets the end
// flag, while a file that did not open never enters the loop and gives false.
bool CSHA1::HashFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<char, 8000> piece;
    while (file) {
        file.read(piece.data(), piece.size());
        Update({piece.data(), static_cast<std::size_t>(file.gcount())});
    }
    return file.eof();
}

void CSHA1::Final() {
    // Taken before the padding, because Update advances length_ too. A 3-byte message gets 0x80,
    // 52 zeros and 8 length bytes, 64 in all; a 56-byte one has no room left for the length and
    // spills into a second block.
    const std::uint64_t bits = length_ * 8;
    Update("\x80");
    while (length_ % kBlockSize != kBlockSize - sizeof bits) {
        Update({"\0", 1});
    }
    for (int shift = 56; shift >= 0; shift -= 8) {
        const char byte = static_cast<char>(bits >> shift);
        Update({&byte, 1});
    }
    for (std::size_t i = 0; i < digest_.size(); ++i) {
        digest_[i] = static_cast<unsigned char>(state_[i / 4] >> (24 - i % 4 * 8));
    }
    Reset();
}

std::string CSHA1::ReportHash(int type) const {
    switch (type) {
        case ReportHex: return fmt::format("{:02X}", fmt::join(digest_, " "));
        case ReportDecimal: return fmt::format("{:d}", fmt::join(digest_, " "));
        default: return "Error: Unknown report type!";
    }
}

void CSHA1::transform() {
    std::array<std::uint32_t, 80> words{};
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        words[i / 4] = words[i / 4] << 8 | block_[i];
    }
    for (std::size_t i = 16; i < words.size(); ++i) {
        words[i] = std::rotl(words[i - 3] ^ words[i - 8] ^ words[i - 14] ^ words[i - 16], 1);
    }

    auto [a, b, c, d, e] = state_;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint32_t mix = i < 20   ? ((b & c) | (~b & d)) + 0x5A827999
                                  : i < 40 ? (b ^ c ^ d) + 0x6ED9EBA1
                                  : i < 60 ? ((b & c) | (b & d) | (c & d)) + 0x8F1BBCDC
                                           : (b ^ c ^ d) + 0xCA62C1D6;
        const std::uint32_t next = std::rotl(a, 5) + mix + e + words[i];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    }
    state_ = {state_[0] + a, state_[1] + b, state_[2] + c, state_[3] + d, state_[4] + e};
}

CSHA1::Digest CHMAC_SHA1::hash(std::string_view first, std::string_view second) {
    Reset();
    Update(first);
    Update(second);
    Final();
    return GetHash();
}

CSHA1::Digest CHMAC_SHA1::HMAC_SHA1(std::string_view text, std::string_view key) {
    Digest shortened{};
    if (key.size() > kBlockSize) {
        // The digest lives outside the branch because key becomes a view of it and is read until
        // the end of the method.
        shortened = hash(key, {});
        key = asText(shortened);
    }
    const auto hashBehindKey = [&](char pad, std::string_view message) {
        std::array<char, kBlockSize> block;
        for (std::size_t i = 0; i < block.size(); ++i) {
            block[i] = static_cast<char>(pad ^ (i < key.size() ? key[i] : 0));
        }
        return hash({block.data(), block.size()}, message);
    };
    return hashBehindKey(0x5c, asText(hashBehindKey(0x36, text)));
}

}  // namespace kyv
