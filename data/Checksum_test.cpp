#include "data/Checksum.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::uint64_t Of(const std::string& text) {
  return Checksum64({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// The values xxh64sum gives, over each path through the function: under 4 bytes, under 32, the
// four lanes with a tail of 4 and more, and whole stripes.
TEST(ChecksumTest, IsXxh64WithSeedZero) {
  EXPECT_EQ(Of(""), 0xEF46DB3751D8E999ULL);
  EXPECT_EQ(Of("abc"), 0x44BC2CF5AD770999ULL);
  EXPECT_EQ(Of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNO"), 0x404272F35AB03287ULL);
  EXPECT_EQ(Of(std::string(100, 'x')), 0x92F0DE5A88A3C094ULL);
  EXPECT_EQ(Of(std::string(100, '\0')), 0x17BB1103C92C502FULL);
}

}  // namespace
