#include "engine/io/Sha256.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Two of the standard's examples, and bytes that hold a zero, in the form that the bucket's listing writes them.
TEST(Sha256, GivesTheStandardDigestsInLowerCaseHexadecimal) {
    EXPECT_EQ(sha256::hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256::hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256::hex(std::string_view("a\0b", 3)),
              "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138");
}

}  // namespace
}  // namespace engine
