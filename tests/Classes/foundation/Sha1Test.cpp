/*
 * Checks SHA-1 and HMAC-SHA1 results against published digests, with input given in pieces, from a
 * file and under short and long keys. One hasher serves the whole first test, so Final also has to
 * leave it ready for a new message.
 */
#include "foundation/Sha1.h"

#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "tests/support/Harness.h"

namespace kyv {
namespace {

using Sha1 = test::Harness;

std::string hex(const CSHA1::Digest& digest) { return fmt::format("{:02x}", fmt::join(digest, "")); }

TEST_F(Sha1, GivesThePublishedDigests) {
    CSHA1 sha;
    sha.Final();
    EXPECT_EQ(hex(sha.GetHash()), "da39a3ee5e6b4b0d3255bfef95601890afd80709");

    // 56 bytes, so that the length falls into a second block.
    sha.Update("abcdbcdecdefdefgefghfghighij");
    sha.Update("hijkijkljklmklmnlmnomnopnopq");
    sha.Final();
    EXPECT_EQ(hex(sha.GetHash()), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");

    std::ofstream(dataFolder() / "million") << std::string(1'000'000, 'a');
    // A file that cannot be opened must leave the state untouched, because the next call hashes
    // the million letters with the same object.
    EXPECT_FALSE(sha.HashFile(dataFolder() / "absent"));
    EXPECT_TRUE(sha.HashFile(dataFolder() / "million"));
    sha.Final();
    EXPECT_EQ(sha.ReportHash(0), "34 AA 97 3C D4 C4 DA A4 F6 1E EB 2B DB AD 27 31 65 34 01 6F");
    EXPECT_TRUE(sha.ReportHash(1).starts_with("52 170 151 "));
    EXPECT_EQ(sha.ReportHash(2), "Error: Unknown report type!");
}

TEST_F(Sha1, HmacGivesThePublishedCodes) {
    CHMAC_SHA1 hmac;
    EXPECT_EQ(hex(hmac.HMAC_SHA1("Hi There", std::string(20, '\x0b'))), "b617318655057264e28bc0b6fb378c8ef146be00");
    // The key of 80 bytes exceeds SHA-1's block of 64, so HMAC uses the key's digest instead; the
    // 20 bytes above are only padded.
    EXPECT_EQ(hex(hmac.HMAC_SHA1("Test Using Larger Than Block-Size Key - Hash Key First", std::string(80, '\xaa'))),
              "aa4ae5e15272d00e95705637ce8a3b55ed402112");
}

}  // namespace
}  // namespace kyv
