// The parameter search: frames made by a CRC of random parameters give back a
// set of candidates that holds the true parameters, every one of which makes
// every frame; and the frames that cannot tell are said to.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <vector>

#include "frames/checksum/crc_search.h"

namespace frames::checksum {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Frame(const CrcModel& model, CheckForm order, Bytes data) {
  const std::uint64_t crc = BitwiseCrc(model, data);
  const int bytes = model.width / 8;
  for (int index = 0; index < bytes; ++index) {
    const int rank = order == CheckForm::kLowFirst ? index : bytes - 1 - index;
    data.push_back(static_cast<std::uint8_t>(crc >> (8 * rank)));
  }
  return data;
}

Bytes RandomData(std::size_t size, std::mt19937_64& random) {
  Bytes bytes(size);
  for (std::uint8_t& byte : bytes) {
    byte = static_cast<std::uint8_t>(random());
  }
  return bytes;
}

std::vector<ByteView> Views(const std::vector<Bytes>& frames) {
  return {frames.begin(), frames.end()};
}

WidthSearch Search(const std::vector<Bytes>& frames, int width) {
  const std::atomic<bool> cancel{false};
  const int widths[] = {width};
  CrcSearch search = FindCrcParameters(Views(frames), widths, cancel);
  EXPECT_FALSE(search.cancelled);
  return std::move(search.widths.at(0));
}

bool Makes(const CrcModel& model, CheckForm order, const std::vector<Bytes>& frames) {
  const auto checkBytes = static_cast<std::size_t>(model.width / 8);
  return std::all_of(frames.begin(), frames.end(), [&](const Bytes& frame) {
    const ByteView view(frame);
    return HoldsValue(view.last(checkBytes),
                      BitwiseCrc(model, view.first(view.size() - checkBytes)), order);
  });
}

// Whether (init, xorout) is the solution's or reached from it by its freedoms.
bool InFamily(const CrcSolution& solution, const CrcModel& model) {
  std::uint64_t init = solution.model.init ^ model.init;
  std::uint64_t xorout = solution.model.xorout ^ model.xorout;
  // Eliminate by the freedoms, each of which has a lowest bit of its own.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> basis = solution.freedoms;
  for (std::size_t i = 0; i < basis.size(); ++i) {
    auto pivotOf = [&](const std::pair<std::uint64_t, std::uint64_t>& v) {
      return v.second != 0 ? std::countr_zero(v.second) : 64 + std::countr_zero(v.first);
    };
    const int pivot = pivotOf(basis[i]);
    const bool set = pivot < 64 ? ((xorout >> pivot) & 1) != 0 : ((init >> (pivot - 64)) & 1) != 0;
    if (set) {
      init ^= basis[i].first;
      xorout ^= basis[i].second;
    }
    for (std::size_t j = i + 1; j < basis.size(); ++j) {
      const bool has = pivot < 64 ? ((basis[j].second >> pivot) & 1) != 0
                                  : ((basis[j].first >> (pivot - 64)) & 1) != 0;
      if (has) {
        basis[j].first ^= basis[i].first;
        basis[j].second ^= basis[i].second;
      }
    }
  }
  return init == 0 && xorout == 0;
}

bool Found(const WidthSearch& search, const CrcModel& model, CheckForm order) {
  return std::any_of(search.solutions.begin(), search.solutions.end(), [&](const CrcSolution& s) {
    return s.order == order && s.model.poly == model.poly && s.model.refin == model.refin &&
           s.model.refout == model.refout && InFamily(s, model);
  });
}

struct RandomCase {
  int width;
  std::size_t frames;
  bool oneLength;
};

class RandomParameters : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomParameters, CandidatesHoldTheTruthAndEachMakesEveryFrame) {
  const RandomCase& how = GetParam();
  std::mt19937_64 random(
      static_cast<std::uint64_t>(how.width * 100 + how.frames * 10 + how.oneLength));
  for (int trial = 0; trial < 6; ++trial) {
    const std::uint64_t mask = WidthMask(how.width);
    // Every CRC in use has a constant term; the search looks only for those.
    const CrcModel model{how.width,           (random() & mask) | 1, random() & mask,
                         (random() & 1) != 0, (random() & 1) != 0,   random() & mask};
    const CheckForm order =
        how.width > 8 && (random() & 1) != 0 ? CheckForm::kLowFirst : CheckForm::kHighFirst;
    std::vector<Bytes> frames;
    // Short frames: the polynomials grow with the frames' lengths, the
    // property does not (the benchmark searches frames of up to 256 bytes).
    const std::size_t length = 8 + random() % 73;
    for (std::size_t index = 0; index < how.frames; ++index) {
      frames.push_back(
          Frame(model, order, RandomData(how.oneLength ? length : 8 + random() % 73, random)));
    }
    const WidthSearch search = Search(frames, how.width);
    SCOPED_TRACE(::testing::Message() << "trial " << trial << ": poly " << std::hex << model.poly
                                      << " init " << model.init << " xorout " << model.xorout
                                      << " refin " << model.refin << " refout " << model.refout);
    ASSERT_EQ(search.outcome, SearchOutcome::kSolved);
    EXPECT_TRUE(Found(search, model, order));
    for (const CrcSolution& solution : search.solutions) {
      EXPECT_TRUE(Makes(solution.model, solution.order, frames));
      // Every member of the family, not only the one shown.
      for (const auto& [init, xorout] : solution.freedoms) {
        CrcModel other = solution.model;
        other.init ^= init;
        other.xorout ^= xorout;
        EXPECT_TRUE(Makes(other, solution.order, frames));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, RandomParameters,
                         ::testing::Values(RandomCase{8, 3, false}, RandomCase{16, 3, false},
                                           RandomCase{24, 3, false}, RandomCase{32, 3, false},
                                           RandomCase{16, 4, false}, RandomCase{32, 4, false},
                                           RandomCase{16, 3, true}, RandomCase{32, 3, true}),
                         [](const auto& info) {
                           return "Width" + std::to_string(info.param.width) + "_" +
                                  std::to_string(info.param.frames) +
                                  (info.param.oneLength ? "FramesOfOneLength" : "Frames");
                         });

const CrcModel kModbus{16, 0x8005, 0xFFFF, true, true, 0x0000};

std::vector<Bytes> ModbusFrames(std::initializer_list<std::size_t> lengths) {
  std::mt19937_64 random(51);
  std::vector<Bytes> frames;
  for (const std::size_t length : lengths) {
    frames.push_back(Frame(kModbus, CheckForm::kLowFirst, RandomData(length, random)));
  }
  return frames;
}

const CrcSolution* Named(const WidthSearch& search, std::string_view name) {
  for (const CrcSolution& solution : search.solutions) {
    if (std::find(solution.catalogueNames.begin(), solution.catalogueNames.end(), name) !=
        solution.catalogueNames.end()) {
      return &solution;
    }
  }
  return nullptr;
}

// Frames of different lengths fix init; the catalogue's model is named and
// listed first.
TEST(CrcSearch, FramesOfDifferentLengthsFixInitAndNameTheModel) {
  const WidthSearch search = Search(ModbusFrames({8, 12, 30, 41}), 16);
  ASSERT_EQ(search.outcome, SearchOutcome::kSolved);
  ASSERT_FALSE(search.solutions.empty());
  const CrcSolution& first = search.solutions.front();
  EXPECT_EQ(first.catalogueNames, std::vector<std::string_view>{"CRC-16/MODBUS"});
  EXPECT_EQ(first.model, kModbus);
  EXPECT_EQ(first.order, CheckForm::kLowFirst);
  // 0x8005 has the factor x + 1, which x^(8d) + 1 shares: it leaves one bit
  // of init open, paid for by one of xorout.
  EXPECT_LE(first.freedoms.size(), 1u);
}

// Frames of one length: every init, each with its own xorout; the family
// holds the catalogue's model, whatever member is shown.
TEST(CrcSearch, FramesOfOneLengthLeaveInitAndXoroutTogether) {
  const WidthSearch search = Search(ModbusFrames({10, 10, 10}), 16);
  ASSERT_EQ(search.outcome, SearchOutcome::kSolved);
  const CrcSolution* modbus = Named(search, "CRC-16/MODBUS");
  ASSERT_NE(modbus, nullptr);
  EXPECT_EQ(modbus->freedoms.size(), 16u);
  EXPECT_EQ(modbus->model, kModbus);  // the family shown by its named member
  // Another member: init 0, with the xorout that goes with it.
  CrcModel other = kModbus;
  other.init = 0;
  other.xorout = BitwiseCrc(kModbus, Bytes(10, 0)) ^ BitwiseCrc(other, Bytes(10, 0));
  EXPECT_TRUE(InFamily(*modbus, other));
}

TEST(CrcSearch, SaysWhatTheFramesCannotTell) {
  // Two frames of different lengths: any polynomial has an init that fits.
  EXPECT_EQ(Search(ModbusFrames({10, 20}), 16).outcome, SearchOutcome::kUndetermined);
  // The same frame twice tells nothing either.
  const std::vector<Bytes> twice = ModbusFrames({10, 10});
  EXPECT_EQ(Search({twice[0], twice[0]}, 16).outcome, SearchOutcome::kUndetermined);
  // A frame with no byte before its check.
  const WidthSearch shortFrame = Search({ModbusFrames({10})[0], Bytes{0x01, 0x02, 0x03, 0x04}}, 32);
  EXPECT_EQ(shortFrame.outcome, SearchOutcome::kTooShort);
  EXPECT_EQ(shortFrame.frame, 1u);
  // The same bytes before two different checks.
  std::vector<Bytes> contradicting = ModbusFrames({10, 14, 10});
  contradicting[2] = contradicting[0];
  contradicting[2].back() ^= 1;
  const WidthSearch contradiction = Search(contradicting, 16);
  EXPECT_EQ(contradiction.outcome, SearchOutcome::kContradiction);
  EXPECT_EQ(contradiction.frame, 0u);
  EXPECT_EQ(contradiction.otherFrame, 2u);
}

// A frame that no CRC of the width made, among good ones: no parameters.
TEST(CrcSearch, FramesNoCrcMadeHaveNoParameters) {
  std::vector<Bytes> frames = ModbusFrames({8, 12, 30, 41, 50});
  frames[3][5] ^= 0x10;
  const WidthSearch search = Search(frames, 16);
  EXPECT_EQ(search.outcome, SearchOutcome::kSolved);
  EXPECT_TRUE(search.solutions.empty());
}

TEST(CrcSearch, EveryWidthAskedForIsSearched) {
  const std::atomic<bool> cancel{false};
  const std::vector<Bytes> frames = ModbusFrames({8, 12, 30, 41});
  const std::vector<ByteView> views = Views(frames);
  std::size_t reported = 0;
  const CrcSearch search =
      FindCrcParameters(views, kSearchWidths, cancel, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 4u + 8u + 8u + 8u);
        reported = done;
      });
  ASSERT_EQ(search.widths.size(), 4u);
  EXPECT_EQ(reported, 28u);
  EXPECT_NE(Named(search.widths[1], "CRC-16/MODBUS"), nullptr);
  const std::atomic<bool> cancelled{true};
  EXPECT_TRUE(FindCrcParameters(views, kSearchWidths, cancelled).cancelled);
}

}  // namespace
}  // namespace frames::checksum
