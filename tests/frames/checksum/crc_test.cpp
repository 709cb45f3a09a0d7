/*
 * Pins the CRC code to known answers. Each model in kKnown runs through the three KnownCrc tests:
 * the bitwise form and the table must both give the listed check value, the table must still give
 * it when fed in pieces, and the two must agree on random bytes, for which no value is listed. Two
 * plain tests then check the Modbus helpers against worked frames.
 */
#include "frames/checksum/crc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "frames/checksum/frame_checks.h"

namespace frames::checksum {
namespace {

// The view borrows the text, so the characters must outlive it, as literals do. The terminating
// zero is not counted: "123456789" gives nine bytes.
ByteView Ascii(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct Known {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  CrcModel model;
  std::uint64_t check;  // of "123456789"
};

// Models that stress the table's corners: below 8 bits both ways, odd widths,
// 64 bits, and each mix of refin and refout.
const Known kKnown[] = {
    {"CRC3_GSM", {3, 0x3, 0x0, false, false, 0x7}, 0x4},
    {"CRC3_ROHC", {3, 0x3, 0x7, true, true, 0x0}, 0x6},
    {"CRC5_USB", {5, 0x05, 0x1f, true, true, 0x1f}, 0x19},
    {"CRC12_UMTS", {12, 0x80f, 0x000, false, true, 0x000}, 0xdaf},
    {"CRC16_MODBUS", {16, 0x8005, 0xffff, true, true, 0x0000}, 0x4b37},
    {"CRC16_XMODEM", {16, 0x1021, 0x0000, false, false, 0x0000}, 0x31c3},
    {"CRC24_OPENPGP", {24, 0x864cfb, 0xb704ce, false, false, 0x000000}, 0x21cf02},
    {"CRC32_ISO_HDLC", {32, 0x04c11db7, 0xffffffff, true, true, 0xffffffff}, 0xcbf43926},
    {"CRC32_BZIP2", {32, 0x04c11db7, 0xffffffff, false, false, 0xffffffff}, 0xfc891918},
    {"CRC64_XZ",
     {64, 0x42f0e1eba9ea3693, 0xffffffffffffffff, true, true, 0xffffffffffffffff},
     0x995dc9bbdf1939fa},
};

class KnownCrc : public ::testing::TestWithParam<Known> {};

TEST_P(KnownCrc, BitwiseAndTableGiveTheCheckValue) {
  const Known& known = GetParam();
  EXPECT_EQ(BitwiseCrc(known.model, Ascii("123456789")), known.check);
  EXPECT_EQ(CrcTable(known.model).Compute(Ascii("123456789")), known.check);
}

TEST_P(KnownCrc, PiecesGiveTheCrcOfTheWhole) {
  const CrcTable table(GetParam().model);
  std::uint64_t state = table.Start();
  state = table.Update(state, Ascii("1234"));
  // An empty piece in the middle must leave the state as it was.
  state = table.Update(state, Ascii(""));
  state = table.Update(state, Ascii("56789"));
  // Finish comes once, after the last piece; Update is given the unfinished state.
  EXPECT_EQ(table.Finish(state), GetParam().check);
}

TEST_P(KnownCrc, TableMatchesBitwiseOnRandomBytes) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> bytes(300);
  for (auto& byte : bytes) {
    byte = static_cast<std::uint8_t>(random());
  }
  const CrcTable table(GetParam().model);
  for (const std::size_t length : {0u, 1u, 2u, 17u, 300u}) {
    const ByteView view(bytes.data(), length);
    EXPECT_EQ(table.Compute(view), BitwiseCrc(GetParam().model, view)) << length;
  }
}

INSTANTIATE_TEST_SUITE_P(Models, KnownCrc, ::testing::ValuesIn(kKnown),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameChecks, ModbusRequestCarriesItsCrcLowByteFirst) {
  // 01 03 00 0A 00 02 E4 09: read two holding registers from address 10.
  const std::uint8_t request[] = {0x01, 0x03, 0x00, 0x0A, 0x00, 0x02};
  EXPECT_EQ(Crc16Modbus(request), 0x09E4);
}

TEST(FrameChecks, LrcIsTheTwosComplementOfTheByteSum) {
  // :010300000001FB — the LRC of 01 03 00 00 00 01.
  const std::uint8_t pdu[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
  // The bytes add up to 0x05, and 0x100 - 0x05 is 0xFB.
  EXPECT_EQ(ModbusLrc(pdu), 0xFB);
  // An empty sum is 0, and its complement wraps to 0 in one byte.
  EXPECT_EQ(ModbusLrc({}), 0x00);
}

}  // namespace
}  // namespace frames::checksum
