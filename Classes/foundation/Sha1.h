#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kyv {

/// SHA-1 (FIPS 180-1), fed in pieces. It signs storage requests; it is not for anything new.
class CSHA1 {
public:
    using Digest = std::array<unsigned char, 20>;
    enum ReportType : int { ReportHex = 0, ReportDecimal = 1 };
    static constexpr std::size_t kBlockSize = 64;

    CSHA1() { Reset(); }

    void Reset();
    void Update(std::string_view bytes);
    /// Feeds the whole file. False when it cannot be read.
    bool HashFile(const std::filesystem::path& path);
    void Final();

    const Digest& GetHash() const { return digest_; }
    /// The digest's bytes with blanks between them.
    std::string ReportHash(int type = ReportHex) const;

private:
    void transform();

    std::array<std::uint32_t, 5> state_;
    std::array<unsigned char, kBlockSize> block_;
    std::uint64_t length_;  ///< In bytes.
    Digest digest_{};
};

/// HMAC (RFC 2104) over SHA-1.
class CHMAC_SHA1 : public CSHA1 {
public:
    Digest HMAC_SHA1(std::string_view text, std::string_view key);

private:
    Digest hash(std::string_view first, std::string_view second);
};

}  // namespace kyv
