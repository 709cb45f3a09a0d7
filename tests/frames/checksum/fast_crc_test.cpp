// The fast forms of the CRC against the bitwise definition, on models of
// every width with random parameters: slicing by 8 (its eight-byte steps and
// the bytes left over), the wide table, and the advance through zeros that
// verification uses to start a CRC later in a frame.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "frames/checksum/sliced_crc.h"
#include "frames/checksum/wide_crc.h"
#include "tests/frames/checksum/checksum_printers.h"

namespace frames::checksum {
namespace {

CrcModel RandomModel(int width, std::mt19937_64& random) {
  const std::uint64_t mask = WidthMask(width);
  return {
      width,          random() & mask, random() & mask, (random() & 1) != 0, (random() & 1) != 0,
      random() & mask};
}

std::vector<std::uint8_t> RandomBytes(std::size_t size, std::mt19937_64& random) {
  std::vector<std::uint8_t> bytes(size);
  for (std::uint8_t& byte : bytes) {
    byte = static_cast<std::uint8_t>(random());
  }
  return bytes;
}

std::string Describe(const CrcModel& model) {
  char text[160];
  std::snprintf(text, sizeof text, "width %d poly %llx init %llx refin %d refout %d xorout %llx",
                model.width, static_cast<unsigned long long>(model.poly),
                static_cast<unsigned long long>(model.init), model.refin, model.refout,
                static_cast<unsigned long long>(model.xorout));
  return text;
}

// Lengths around the eight-byte step: none, fewer than a step, exact steps
// and steps with bytes left over.
constexpr std::size_t kLengths[] = {0, 1, 7, 8, 9, 16, 23, 64, 200};

TEST(SlicedCrc, MatchesTheDefinitionAtEveryWidth) {
  std::mt19937_64 random(11);
  const std::vector<std::uint8_t> bytes = RandomBytes(200, random);
  for (int width = 1; width <= 64; ++width) {
    for (int trial = 0; trial < 4; ++trial) {
      const CrcModel model = RandomModel(width, random);
      const SlicedCrc sliced(model);
      for (const std::size_t length : kLengths) {
        const ByteView view(bytes.data(), length);
        ASSERT_EQ(sliced.Compute(view), BitwiseCrc(model, view))
            << Describe(model) << ", " << length << " bytes";
      }
    }
  }
}

TEST(SlicedCrc, PiecesOfAnyLengthGiveTheWhole) {
  std::mt19937_64 random(12);
  const std::vector<std::uint8_t> bytes = RandomBytes(100, random);
  const CrcModel model = RandomModel(32, random);
  const SlicedCrc sliced(model);
  for (const std::size_t cut : {0u, 3u, 8u, 13u, 100u}) {
    std::uint64_t state = sliced.Update(sliced.Start(), ByteView(bytes.data(), cut));
    state = sliced.Update(state, ByteView(bytes.data() + cut, bytes.size() - cut));
    EXPECT_EQ(sliced.Finish(state), BitwiseCrc(model, bytes)) << cut;
  }
}

// Zeros fed to a register are the register advanced through them, for any
// register the model can hold.
TEST(SlicedCrc, AdvanceThroughZerosIsFeedingZeros) {
  std::mt19937_64 random(13);
  const std::vector<std::uint8_t> zeros(300, 0);
  for (const int width : {1, 3, 8, 12, 16, 31, 32, 33, 64}) {
    for (int trial = 0; trial < 4; ++trial) {
      const CrcModel model = RandomModel(width, random);
      const SlicedCrc sliced(model);
      const std::uint64_t state = sliced.Start();
      for (const std::size_t count : {0u, 1u, 7u, 8u, 100u, 300u}) {
        EXPECT_EQ(sliced.AdvanceZeros(state, count),
                  sliced.Update(state, ByteView(zeros.data(), count)))
            << Describe(model) << ", " << count << " zeros";
      }
    }
  }
}

TEST(WideCrc, MatchesTheDefinitionAboveSixtyFourBits) {
  std::mt19937_64 random(14);
  const std::vector<std::uint8_t> bytes = RandomBytes(200, random);
  for (const int width : {65, 82, 100, 127, 128}) {
    for (int trial = 0; trial < 4; ++trial) {
      const WideValue mask = WideMask(width);
      const WideCrcModel model{width,
                               WideValue(random(), random()) & mask,
                               WideValue(random(), random()) & mask,
                               (random() & 1) != 0,
                               (random() & 1) != 0,
                               WideValue(random(), random()) & mask};
      const WideCrcTable table(model);
      for (const std::size_t length : kLengths) {
        const ByteView view(bytes.data(), length);
        ASSERT_EQ(table.Compute(view), WideBitwiseCrc(model, view))
            << "width " << width << ", " << length << " bytes";
      }
    }
  }
}

// The wide forms agree with the narrow definition where both apply.
TEST(WideCrc, NarrowModelsComputeAsTheNarrowDefinition) {
  std::mt19937_64 random(15);
  const std::vector<std::uint8_t> bytes = RandomBytes(40, random);
  for (const int width : {1, 7, 8, 16, 63, 64}) {
    const CrcModel model = RandomModel(width, random);
    EXPECT_EQ(WideBitwiseCrc(WidenModel(model), bytes), WideValue(BitwiseCrc(model, bytes)))
        << Describe(model);
    EXPECT_EQ(WideCrcTable(WidenModel(model)).Compute(bytes), WideValue(BitwiseCrc(model, bytes)))
        << Describe(model);
  }
}

}  // namespace
}  // namespace frames::checksum
