// Which algorithms a frame's last bytes are the check of, and over several
// frames which fit how many.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string_view>
#include <vector>

#include "frames/checksum/trailing_checks.h"
#include "tests/frames/checksum/checksum_printers.h"

namespace frames::checksum {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::size_t IndexOf(std::string_view name) {
  const std::span<const Algorithm> algorithms = Algorithms();
  for (std::size_t index = 0; index < algorithms.size(); ++index) {
    if (algorithms[index].crc != nullptr && algorithms[index].crc->name == name) {
      return index;
    }
  }
  ADD_FAILURE() << "no algorithm " << name;
  return 0;
}

std::size_t SumIndex(SumKind kind) {
  return static_cast<std::size_t>(kind);
}

FrameChecks Check(const Bytes& frame) {
  const std::atomic<bool> cancel{false};
  return CheckFrame(frame, cancel);
}

bool HasMatch(const FrameChecks& checks, std::size_t algorithm, int skipped, CheckForm form) {
  return std::any_of(checks.matches.begin(), checks.matches.end(), [&](const TrailingMatch& m) {
    return m.algorithm == algorithm && m.skipped == skipped && m.form == form;
  });
}

// The value appended in the form, as a frame carries it.
Bytes WithCheck(Bytes frame, std::size_t from, std::size_t algorithm, CheckForm form) {
  const WideValue value = ChecksumEngines::Get().Compute(algorithm, ByteView(frame).subspan(from));
  const int count = ValueBytes(Algorithms()[algorithm].width);
  for (int index = 0; index < count; ++index) {
    frame.push_back(ByteOf(value, form == CheckForm::kLowFirst ? index : count - 1 - index));
  }
  return frame;
}

TEST(TrailingChecks, ModbusRequestIsCrc16ModbusLowByteFirst) {
  const FrameChecks checks = Check({0x01, 0x03, 0x00, 0x0A, 0x00, 0x02, 0xE4, 0x09});
  ASSERT_FALSE(checks.matches.empty());
  // The widest check that fits comes first: 16 bits, from byte 0.
  const TrailingMatch& first = checks.matches.front();
  EXPECT_EQ(first.algorithm, IndexOf("CRC-16/MODBUS"));
  EXPECT_EQ(first.skipped, 0);
  EXPECT_EQ(first.form, CheckForm::kLowFirst);
  EXPECT_EQ(first.end, 6u);
  EXPECT_EQ(first.value, WideValue(0x09E4));
}

// A start byte, or up to three bytes of header, left out of the check.
TEST(TrailingChecks, FindsChecksThatLeaveOutTheFirstBytes) {
  const Bytes body = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
  for (const std::size_t header : {1u, 2u, 3u, 4u}) {
    Bytes frame(header, 0x7E);
    frame.insert(frame.end(), body.begin(), body.end());
    const std::size_t crc32 = IndexOf("CRC-32/ISO-HDLC");
    const FrameChecks checks = Check(WithCheck(frame, header, crc32, CheckForm::kLowFirst));
    EXPECT_EQ(HasMatch(checks, crc32, static_cast<int>(header), CheckForm::kLowFirst), header <= 3)
        << header;
  }
}

// Each later start is found from the register of the whole frame, not
// computed afresh: it must agree with computing it afresh, for every
// algorithm, start and order, on frames long and short.
TEST(TrailingChecks, EveryStartAgreesWithComputingItAfresh) {
  std::mt19937_64 random(21);
  const std::span<const Algorithm> algorithms = Algorithms();
  const ChecksumEngines& engines = ChecksumEngines::Get();
  for (const std::size_t length : {2u, 3u, 5u, 9u, 40u, 1000u}) {
    Bytes frame(length);
    for (std::uint8_t& byte : frame) {
      byte = static_cast<std::uint8_t>(random());
    }
    const FrameChecks checks = Check(frame);
    for (std::size_t algorithm = 0; algorithm < algorithms.size(); ++algorithm) {
      ASSERT_EQ(checks.values[algorithm], engines.Compute(algorithm, frame));
      const auto count = static_cast<std::size_t>(ValueBytes(algorithms[algorithm].width));
      if (length <= count) {
        continue;
      }
      const std::size_t end = length - count;
      for (std::size_t skipped = 0; skipped <= 3 && skipped < end; ++skipped) {
        const WideValue value =
            engines.Compute(algorithm, ByteView(frame).subspan(skipped, end - skipped));
        for (const CheckForm form : {CheckForm::kHighFirst, CheckForm::kLowFirst}) {
          if (count == 1 && form == CheckForm::kLowFirst) {
            continue;
          }
          const bool holds = HoldsValue(ByteView(frame).subspan(end), value, form);
          EXPECT_EQ(HasMatch(checks, algorithm, static_cast<int>(skipped), form), holds)
              << length << " bytes, algorithm " << algorithm << ", from " << skipped;
        }
      }
    }
  }
}

TEST(TrailingChecks, AlgorithmsFoundOnTheirOwnFramesInEitherOrder) {
  const Bytes body = {0xA5, 0x00, 0xFF, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
  for (const std::string_view name : {"CRC-8/SMBUS", "CRC-16/XMODEM", "CRC-24/OPENPGP",
                                      "CRC-32/BZIP2", "CRC-64/XZ", "CRC-82/DARC", "CRC-5/USB"}) {
    for (const CheckForm form : {CheckForm::kHighFirst, CheckForm::kLowFirst}) {
      const std::size_t algorithm = IndexOf(name);
      if (ValueBytes(Algorithms()[algorithm].width) == 1 && form == CheckForm::kLowFirst) {
        continue;
      }
      EXPECT_TRUE(HasMatch(Check(WithCheck(body, 0, algorithm, form)), algorithm, 0, form)) << name;
    }
  }
  const std::size_t fletcher = SumIndex(SumKind::kFletcher16);
  EXPECT_TRUE(HasMatch(Check(WithCheck(body, 0, fletcher, CheckForm::kLowFirst)), fletcher, 0,
                       CheckForm::kLowFirst));
}

// The frame's characters as bytes: ':', pairs of hex digits, the LRC's pair,
// CR LF (":0103000A0002F0\r\n" of a read of two registers).
TEST(TrailingChecks, ModbusAsciiFrameOfCharactersChecksItsLrc) {
  const std::string_view text = ":0103000A0002F0\r\n";
  const Bytes frame(text.begin(), text.end());
  const FrameChecks checks = Check(frame);
  EXPECT_TRUE(HasMatch(checks, SumIndex(SumKind::kLrc), 1, CheckForm::kAsciiHex));
  // Lower-case digits and no CR LF are the same frame; a wrong LRC is none.
  const std::string_view lower = ":0103000a0002f0";
  EXPECT_TRUE(HasMatch(Check(Bytes(lower.begin(), lower.end())), SumIndex(SumKind::kLrc), 1,
                       CheckForm::kAsciiHex));
  const std::string_view wrong = ":0103000A0002F1\r\n";
  EXPECT_FALSE(HasMatch(Check(Bytes(wrong.begin(), wrong.end())), SumIndex(SumKind::kLrc), 1,
                        CheckForm::kAsciiHex));
}

TEST(TrailingChecks, FramesNoLongerThanTheCheckAreNoFrames) {
  EXPECT_TRUE(Check({}).matches.empty());
  // One byte: nothing before a check of any width.
  EXPECT_TRUE(Check({0x00}).matches.empty());
  // Two equal bytes: every 8-bit check of the first that gives it, nothing wider.
  const FrameChecks two = Check({0x5A, 0x5A});
  EXPECT_TRUE(HasMatch(two, SumIndex(SumKind::kSum8), 0, CheckForm::kHighFirst));
  EXPECT_TRUE(std::all_of(two.matches.begin(), two.matches.end(), [](const TrailingMatch& m) {
    return Algorithms()[m.algorithm].width <= 8;
  }));
}

TEST(TrailingChecks, CancelledStopsAndSaysSo) {
  const std::atomic<bool> cancel{true};
  EXPECT_TRUE(CheckFrame(Bytes(100, 1), cancel).cancelled);
}

TEST(FrameFits, CountsTheFramesEachWayFits) {
  const Bytes good1 = {0x01, 0x03, 0x00, 0x0A, 0x00, 0x02, 0xE4, 0x09};
  const Bytes good2 = {0x01, 0x03, 0x04, 0x12, 0x34, 0xAB, 0xCD, 0x00, 0x20};
  Bytes bad = good1;
  bad[2] = 0x01;
  const std::vector<ByteView> three = {good1, good2, bad};
  const std::atomic<bool> cancel{false};
  const FrameFits fits = FitFrames(three, cancel);
  const std::size_t modbus = IndexOf("CRC-16/MODBUS");
  const auto it = std::find_if(fits.fits.begin(), fits.fits.end(), [&](const FrameFit& fit) {
    return fit.algorithm == modbus && fit.form == CheckForm::kLowFirst && fit.skipped == 0;
  });
  ASSERT_NE(it, fits.fits.end());
  EXPECT_EQ(it->frames, 2u);
  EXPECT_TRUE(
      std::is_sorted(fits.fits.begin(), fits.fits.end(),
                     [](const FrameFit& a, const FrameFit& b) { return a.frames > b.frames; }));
}

}  // namespace
}  // namespace frames::checksum
