// The simple sums on published vectors and on the cases that break them:
// carries out of the width, an odd last byte, the empty input.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "frames/checksum/sums.h"

namespace frames::checksum {
namespace {

std::vector<std::uint8_t> Ascii(std::string_view text) {
  return {text.begin(), text.end()};
}

struct SumCase {
  const char* name;
  SumKind kind;
  std::vector<std::uint8_t> bytes;
  std::uint64_t value;
};

const SumCase kCases[] = {
    // Published vectors of the Fletcher checksums (words low byte first for
    // Fletcher-32, the odd last byte with a zero partner).
    {"Fletcher16_abcde", SumKind::kFletcher16, Ascii("abcde"), 0xC8F0},
    {"Fletcher16_abcdef", SumKind::kFletcher16, Ascii("abcdef"), 0x2057},
    {"Fletcher16_abcdefgh", SumKind::kFletcher16, Ascii("abcdefgh"), 0x0627},
    {"Fletcher32_abcde", SumKind::kFletcher32, Ascii("abcde"), 0xF04FC729},
    {"Fletcher32_abcdef", SumKind::kFletcher32, Ascii("abcdef"), 0x56502D2A},
    {"Fletcher32_abcdefgh", SumKind::kFletcher32, Ascii("abcdefgh"), 0xEBE19591},
    // 255 is 0 modulo 255: a byte FF changes neither sum.
    {"Fletcher16_FFIsZero", SumKind::kFletcher16, {0xFF, 0xFF}, 0x0000},
    {"Adler32_Wikipedia", SumKind::kAdler32, Ascii("Wikipedia"), 0x11E60398},
    {"Adler32_Empty", SumKind::kAdler32, {}, 0x00000001},
    // RFC 1071's own example, and an IPv4 header whose checksum is B861.
    {"Internet_Rfc1071",
     SumKind::kInternet,
     {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7},
     0x220D},
    {"Internet_Ipv4Header",
     SumKind::kInternet,
     {0x45, 0x00, 0x00, 0x73, 0x00, 0x00, 0x40, 0x00, 0x40, 0x11,
      0x00, 0x00, 0xC0, 0xA8, 0x00, 0x01, 0xC0, 0xA8, 0x00, 0xC7},
     0xB861},
    // The odd byte is the high byte of a last word.
    {"Internet_OddLength", SumKind::kInternet, {0x01}, 0xFEFF},
    {"Internet_Empty", SumKind::kInternet, {}, 0xFFFF},
    // An Intel HEX record's checksum: :0300300002337A1E.
    {"Sum8Negated_IntelHexRecord",
     SumKind::kSum8Negated,
     {0x03, 0x00, 0x30, 0x00, 0x02, 0x33, 0x7A},
     0x1E},
    {"Lrc_ModbusRequest", SumKind::kLrc, {0x01, 0x03, 0x00, 0x00, 0x00, 0x01}, 0xFB},
    {"Sum8_WrapsAround", SumKind::kSum8, {0xFF, 0x02}, 0x01},
    {"Sum8Inverted", SumKind::kSum8Inverted, {0xFF, 0x02}, 0xFE},
    {"Sum8Negated_OfZeroIsZero", SumKind::kSum8Negated, {0x80, 0x80}, 0x00},
    {"Sum16_CarriesPastEightBits", SumKind::kSum16, {0xFF, 0xFF, 0x03}, 0x0201},
    {"Sum32", SumKind::kSum32, {0xFF, 0xFF, 0xFF}, 0x02FD},
    {"WordSumHigh_OddLastByteIsHigh", SumKind::kWordSum16High, {0x12, 0x34, 0x56}, 0x6834},
    {"WordSumLow_OddLastByteIsLow", SumKind::kWordSum16Low, {0x12, 0x34, 0x56}, 0x3468},
    {"WordSumHigh_WrapsAround", SumKind::kWordSum16High, {0xFF, 0xFF, 0x00, 0x02}, 0x0001},
    {"Xor8", SumKind::kXor8, {0x02, 0x31, 0x32, 0x03}, 0x02},
};

class SumTest : public ::testing::TestWithParam<SumCase> {};

TEST_P(SumTest, GivesItsValue) {
  const SumCase& sum = GetParam();
  EXPECT_EQ(ComputeSum(sum.kind, sum.bytes), sum.value);
}

INSTANTIATE_TEST_SUITE_P(Sums, SumTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Long inputs cross the blocks at which the sums of sums are reduced.
TEST(Sums, LongInputsReduceAsShortOnes) {
  std::vector<std::uint8_t> bytes(300000);
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    bytes[index] = static_cast<std::uint8_t>(index * 7 + 3);
  }
  std::uint64_t a = 1;
  std::uint64_t b = 0;
  std::uint64_t f1 = 0;
  std::uint64_t f2 = 0;
  for (const std::uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
    f1 = (f1 + byte) % 255;
    f2 = (f2 + f1) % 255;
  }
  EXPECT_EQ(ComputeSum(SumKind::kAdler32, bytes), b << 16 | a);
  EXPECT_EQ(ComputeSum(SumKind::kFletcher16, bytes), f2 << 8 | f1);
  std::uint64_t w1 = 0;
  std::uint64_t w2 = 0;
  for (std::size_t at = 0; at < bytes.size(); at += 2) {
    w1 = (w1 + (bytes[at] | bytes[at + 1] << 8)) % 65535;
    w2 = (w2 + w1) % 65535;
  }
  EXPECT_EQ(ComputeSum(SumKind::kFletcher32, bytes), w2 << 16 | w1);
}

}  // namespace
}  // namespace frames::checksum
