// The fast CRCs against the bitwise definition on random bytes, widths and
// parameters: slicing by 8 (whole, and in two pieces), the byte table, the
// wide table, the advance through zeros; every match that verification
// reports holds its value over the bytes it names; and, for frames made by
// a CRC of 8 to 32 bits, the parameter search finds it among candidates that
// each make every frame.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frames/checksum/crc_search.h"
#include "frames/checksum/sliced_crc.h"
#include "frames/checksum/trailing_checks.h"
#include "frames/checksum/wide_crc.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"

namespace {

namespace checksum = frames::checksum;
using Bytes = std::vector<std::uint8_t>;

// The first byte drawn ends up highest: 01 02 03 04 05 06 07 08 gives 0x0102030405060708.
std::uint64_t Word(fuzz::FuzzInput& input) {
  std::uint64_t word = 0;
  for (int index = 0; index < 8; ++index) {
    word = word << 8 | input.Byte();
  }
  return word;
}

std::string Describe(const checksum::CrcModel& model, std::size_t size) {
  char text[200];
  // The casts make the 64-bit fields match %llx on platforms where std::uint64_t is unsigned long.
  std::snprintf(text, sizeof text,
                "width %d poly %llx init %llx refin %d refout %d xorout %llx, %zu bytes",
                model.width, static_cast<unsigned long long>(model.poly),
                static_cast<unsigned long long>(model.init), model.refin, model.refout,
                static_cast<unsigned long long>(model.xorout), size);
  return text;
}

// `cut` must not exceed the size of `bytes`, or taking the first piece is undefined; the caller
// clamps it. The bitwise result is the reference for the fast ways.
void CheckNarrow(const checksum::CrcModel& model, const Bytes& bytes, std::size_t cut) {
  const std::string detail = Describe(model, bytes.size());
  const std::uint64_t expected = checksum::BitwiseCrc(model, bytes);
  const checksum::SlicedCrc sliced(model);
  fuzz::Check(sliced.Compute(bytes) == expected, "slicing by 8 differs from the definition",
              detail);
  fuzz::Check(checksum::CrcTable(model).Compute(bytes) == expected,
              "the byte table differs from the definition", detail);
  const checksum::ByteView view(bytes);
  // The register after the first piece, not yet finished. It is used twice: to go on with the
  // second piece, and as the start of the run of zeros.
  const std::uint64_t state = sliced.Update(sliced.Start(), view.first(cut));
  fuzz::Check(sliced.Finish(sliced.Update(state, view.subspan(cut))) == expected,
              "two pieces differ from the whole", detail);
  fuzz::Check(checksum::WideCrcTable(checksum::WidenModel(model)).Compute(bytes) ==
                  checksum::WideValue(expected),
              "the wide table differs from the narrow definition", detail);
  // `cut` also serves as the number of zeros. They start from the register left by real data,
  // because a register of zero stays zero through zeros and would show little.
  const Bytes zeros(cut, 0);
  fuzz::Check(sliced.AdvanceZeros(state, cut) == sliced.Update(state, zeros),
              "the advance through zeros differs from feeding zeros", detail);
}

void CheckWide(const checksum::WideCrcModel& model, const Bytes& bytes) {
  fuzz::Check(
      checksum::WideCrcTable(model).Compute(bytes) == checksum::WideBitwiseCrc(model, bytes),
      "the wide table differs from the wide definition", "width " + std::to_string(model.width));
}

// Every match names bytes whose value the check holds.
void CheckMatches(const Bytes& bytes) {
  const std::atomic<bool> cancel{false};
  const checksum::FrameChecks checks = checksum::CheckFrame(bytes, cancel);
  const checksum::ChecksumEngines& engines = checksum::ChecksumEngines::Get();
  for (const checksum::TrailingMatch& match : checks.matches) {
    if (match.form == checksum::CheckForm::kAsciiHex) {
      continue;
    }
    // The check covers the bytes from `skipped` up to `end` and stands right after them: with
    // skipped 1 and end 6 it is computed over bytes 1 to 5 and looked for from byte 6 on.
    const auto first = static_cast<std::size_t>(match.skipped);
    const checksum::ByteView view(bytes);
    const checksum::WideValue value =
        engines.Compute(match.algorithm, view.subspan(first, match.end - first));
    fuzz::Check(
        value == match.value && checksum::HoldsValue(view.subspan(match.end), value, match.form),
        "a match whose bytes do not hold its check",
        "algorithm " + std::to_string(match.algorithm));
  }
}

// Frames of the model (8 to 32 bits, a constant term) make a search that finds it.
void CheckSearch(checksum::CrcModel model, fuzz::FuzzInput& input, const Bytes& bytes) {
  const int widths[] = {8, 16, 24, 32};
  // The model arrives trimmed to another width, so its parameters are masked again below. At 8
  // bits a polynomial 0x1234 becomes 0x34, and bit 0 makes it 0x35, which also rules out zero.
  model.width = widths[input.Byte() % 4];
  const std::uint64_t mask = checksum::WidthMask(model.width);
  model.poly = (model.poly & mask) | 1;
  model.init &= mask;
  model.xorout &= mask;
  // A one-byte CRC has no byte order, so 8 bits stay with kHighFirst; a solution must name the
  // same order to count as the truth below.
  const auto order = model.width > 8 && input.Bool() ? checksum::CheckForm::kLowFirst
                                                     : checksum::CheckForm::kHighFirst;
  std::vector<Bytes> frames;
  const std::size_t count = 3 + input.Below(2);
  std::size_t at = 0;
  for (std::size_t index = 0; index < count; ++index) {
    const std::size_t length = 1 + input.Below(40);
    Bytes frame;
    // `at` runs on from frame to frame and wraps around the input: of 5 bytes, a first frame of 3
    // takes 0, 1, 2 and the next goes on with 3, 4, 0. Without input the counter itself supplies
    // the bytes, which avoids a remainder by zero.
    for (std::size_t byte = 0; byte < length; ++byte, ++at) {
      frame.push_back(bytes.empty() ? static_cast<std::uint8_t>(at) : bytes[at % bytes.size()]);
    }
    const std::uint64_t crc = checksum::BitwiseCrc(model, frame);
    const int size = model.width / 8;
    for (int rank = 0; rank < size; ++rank) {
      // For a 24-bit CRC of 0x123456, high first shifts by 2, 1, 0 bytes and appends 12 34 56; low
      // first appends 56 34 12.
      const int shift = order == checksum::CheckForm::kLowFirst ? rank : size - 1 - rank;
      frame.push_back(static_cast<std::uint8_t>(crc >> (8 * shift)));
    }
    frames.push_back(std::move(frame));
  }
  // The views point into `frames`, which must stay unchanged from here on.
  const std::vector<checksum::ByteView> views(frames.begin(), frames.end());
  const std::atomic<bool> cancel{false};
  // One width is asked for, so the first entry of the result is the one to read.
  const int width[] = {model.width};
  const checksum::CrcSearch search = checksum::FindCrcParameters(views, width, cancel);
  const checksum::WidthSearch& result = search.widths.front();
  const std::string detail = Describe(model, frames.size());
  if (result.outcome != checksum::SearchOutcome::kSolved) {
    // Frames that cannot tell (e.g. the same frame twice) must say so, not
    // claim a solution.
    fuzz::Check(result.solutions.empty(), "an unfinished search lists solutions", detail);
    return;
  }
  bool found = false;
  for (const checksum::CrcSolution& solution : result.solutions) {
    for (const checksum::ByteView frame : views) {
      // A 10-byte frame at 16 bits is split into 8 bytes of data and 2 of check.
      const auto checkBytes = static_cast<std::size_t>(model.width / 8);
      fuzz::Check(checksum::HoldsValue(
                      frame.last(checkBytes),
                      checksum::BitwiseCrc(solution.model, frame.first(frame.size() - checkBytes)),
                      solution.order),
                  "a solution that does not make a frame", detail);
    }
    if (solution.order == order && solution.model.poly == model.poly &&
        solution.model.refin == model.refin && solution.model.refout == model.refout) {
      // The truth is in the family: the difference is a sum of freedoms.
      std::uint64_t init = solution.model.init ^ model.init;
      std::uint64_t xorout = solution.model.xorout ^ model.xorout;
      // Each bit of `subset` says whether one freedom is applied to init and xorout together: with
      // three freedoms there are 8 subsets, and subset 5 combines freedoms 0 and 2. Subset 0
      // changes nothing and matches when the solution is the model itself. The cap of 12 holds the
      // walk to 4096 subsets.
      for (std::size_t subset = 0;
           subset < (std::size_t{1} << std::min<std::size_t>(solution.freedoms.size(), 12));
           ++subset) {
        std::uint64_t i = 0;
        std::uint64_t x = 0;
        for (std::size_t bit = 0; bit < solution.freedoms.size() && bit < 12; ++bit) {
          if (((subset >> bit) & 1) != 0) {
            i ^= solution.freedoms[bit].first;
            x ^= solution.freedoms[bit].second;
          }
        }
        found = found || (i == init && x == xorout);
      }
      found = found || solution.freedoms.size() > 12;  // too many to walk; made every frame above
    }
  }
  fuzz::Check(found, "the search missed the parameters that made the frames", detail);
}

}  // namespace

// The order of the draws gives saved inputs their meaning, so moving one changes what they test.
// In `kind`, 0x80 picks a wide model; 0x40 and 0x20 add the match and search checks, for narrow
// models only.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::uint8_t kind = input.Byte();
  const bool wide = (kind & 0x80) != 0;
  const int width =
      wide ? 65 + static_cast<int>(input.Below(64)) : 1 + static_cast<int>(input.Below(64));
  const std::uint64_t poly = Word(input);
  const std::uint64_t init = Word(input);
  const std::uint64_t xorout = Word(input);
  const bool refin = input.Bool();
  const bool refout = input.Bool();
  // Drawn before the number of bytes is known, so it is clamped below: 300 with 20 bytes becomes
  // 20, which leaves the second piece empty.
  const std::size_t cut = input.Below(512);
  Bytes bytes;
  while (!input.Exhausted() && bytes.size() < 512) {
    bytes.push_back(input.Byte());
  }
  if (wide) {
    const checksum::WideValue mask = checksum::WideMask(width);
    // Three 64-bit words, paired differently, fill the three wide parameters without further
    // input.
    CheckWide(
        {width, checksum::WideValue(poly, init) & mask, checksum::WideValue(init, xorout) & mask,
         refin, refout, checksum::WideValue(xorout, poly) & mask},
        bytes);
    return 0;
  }
  const std::uint64_t mask = checksum::WidthMask(width);
  const checksum::CrcModel model{width, poly & mask, init & mask, refin, refout, xorout & mask};
  CheckNarrow(model, bytes, std::min(cut, bytes.size()));
  if ((kind & 0x40) != 0) {
    CheckMatches(bytes);
  }
  if ((kind & 0x20) != 0) {
    // A second reader starts over on the same data, so the search's first draw is `kind` again:
    // 0x22 asks for the search, and 34 % 4 = 2 then picks 24 bits.
    fuzz::FuzzInput more(data, size);
    CheckSearch(model, more, bytes);
  }
  return 0;
}
