/*
 * Tries each listed algorithm on a frame, looking for a check in its last bytes that covers the
 * bytes before it, perhaps with a few left out at the start. CheckFrame hands the algorithms one
 * by one to a FrameChecker, which records the value over the whole input and every match.
 * FitFrames repeats this for each frame and counts how often the same algorithm, start and form
 * recur. The cancel flag is read between algorithms and between the pieces of a CRC run by
 * SlicedCrc; once seen, it ends the work with a result marked cancelled.
 */
#include "frames/checksum/trailing_checks.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace frames::checksum {
namespace {

// A CRC over a large input looks at the cancel flag between pieces this long.
constexpr std::size_t kPiece = std::size_t{1} << 20;

std::optional<std::uint8_t> AsciiHexValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') {
    return static_cast<std::uint8_t>(c - '0');
  }
  if (c >= 'A' && c <= 'F') {
    return static_cast<std::uint8_t>(c - 'A' + 10);
  }
  if (c >= 'a' && c <= 'f') {
    return static_cast<std::uint8_t>(c - 'a' + 10);
  }
  return std::nullopt;
}

// The register of the CRC after the bytes, in pieces, looking at the flag
// between them; none once it is set.
std::optional<std::uint64_t> RunCrc(const SlicedCrc& crc, std::uint64_t state, ByteView bytes,
                                    const std::atomic<bool>& cancel) {
  // Empty bytes return the state as it came, without a look at the flag.
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    if (cancel.load(std::memory_order_relaxed)) {
      return std::nullopt;
    }
    state = crc.Update(state, bytes.subspan(at, std::min(kPiece, bytes.size() - at)));
  }
  return state;
}

// Gathers the values and matches of one frame in the caller's FrameChecks, which must outlive it
// and already have a value slot for each algorithm, as values are written by index.
class FrameChecker {
 public:
  FrameChecker(ByteView bytes, FrameChecks& out) : bytes_(bytes), out_(out) {}

  // The value over [skipped, end) is compared with the bytes from `end`.
  void Compare(std::size_t algorithm, int skipped, std::size_t end, WideValue value) {
    const ByteView check = bytes_.subspan(end);
    const bool oneByte = check.size() == 1;
    for (const CheckForm form : {CheckForm::kHighFirst, CheckForm::kLowFirst}) {
      // One byte reads the same in both orders; a second try would list the match twice.
      if (oneByte && form == CheckForm::kLowFirst) {
        break;
      }
      if (HoldsValue(check, value, form)) {
        out_.matches.push_back({algorithm, skipped, end, form, value});
      }
    }
  }

  // The first checked byte of each start that leaves at least one byte to check.
  int LastStart(std::size_t end) const {
    // end must be at least 1, or end - 1 would wrap; the callers return first when nothing stands
    // before the check.
    return static_cast<int>(std::min<std::size_t>(kMostSkipped, end - 1));
  }

  // Finds the CRC from each start without reading the frame again. Two registers that differ by D
  // and then take the same n bytes end up differing by D advanced over n zero bytes. Leaving out s
  // bytes means having start where the full run had prefix, so the register at end is that of the
  // full run XOR (start ^ prefix) advanced over end - s bytes. False means cancelled.
  bool NarrowCrc(std::size_t algorithm, const SlicedCrc& crc, std::size_t checkBytes,
                 const std::atomic<bool>& cancel) {
    const std::size_t size = bytes_.size();
    const std::uint64_t start = crc.Start();
    // With no byte before a check there is nothing to compare; only the value over the whole input
    // is kept.
    if (size <= checkBytes) {
      const std::optional<std::uint64_t> state = RunCrc(crc, start, bytes_, cancel);
      if (!state) {
        return false;
      }
      out_.values[algorithm] = crc.Finish(*state);
      return true;
    }
    const std::size_t end = size - checkBytes;
    const std::optional<std::uint64_t> fromZero = RunCrc(crc, start, bytes_.first(end), cancel);
    if (!fromZero) {
      return false;
    }
    // Carries on from the register at end, so the bytes before it are not read twice.
    out_.values[algorithm] = crc.Finish(crc.Update(*fromZero, bytes_.subspan(end)));
    std::uint64_t prefix = start;  // the register after the bytes left out
    // For skipped 0, prefix equals start: the difference is 0 and the state is fromZero itself.
    for (int skipped = 0; skipped <= LastStart(end); ++skipped) {
      if (skipped > 0) {
        prefix = crc.Update(prefix, bytes_.subspan(static_cast<std::size_t>(skipped) - 1, 1));
      }
      const std::uint64_t state =
          *fromZero ^ crc.AdvanceZeros(start ^ prefix, end - static_cast<std::size_t>(skipped));
      Compare(algorithm, skipped, end, crc.Finish(state));
    }
    return true;
  }

  // Sums and CRCs wider than 64 bits: each start computed afresh.
  void Direct(std::size_t algorithm, const ChecksumEngines& engines, std::size_t checkBytes) {
    out_.values[algorithm] = engines.Compute(algorithm, bytes_);
    if (bytes_.size() <= checkBytes) {
      return;
    }
    const std::size_t end = bytes_.size() - checkBytes;
    for (int skipped = 0; skipped <= LastStart(end); ++skipped) {
      const auto first = static_cast<std::size_t>(skipped);
      Compare(algorithm, skipped, end,
              engines.Compute(algorithm, bytes_.subspan(first, end - first)));
    }
  }

  // The LRC of a Modbus ASCII frame of characters, which is the LRC of the
  // bytes its pairs of hex digits stand for.
  void ModbusAscii(std::size_t algorithm) {
    std::size_t first = 0;
    std::size_t last = bytes_.size();
    // The colon and the closing CR LF are each optional, so a frame stored without them can still
    // match.
    if (last > 0 && bytes_[0] == ':') {
      first = 1;
    }
    if (last - first >= 2 && bytes_[last - 2] == '\r' && bytes_[last - 1] == '\n') {
      last -= 2;
    }
    const std::size_t digits = last - first;
    // Four digits are the least, one data byte and the LRC, and an odd count cannot form pairs.
    if (digits < 4 || digits % 2 != 0) {
      return;
    }
    std::uint8_t sum = 0;
    std::uint8_t pair = 0;
    for (std::size_t at = first; at < last; at += 2) {
      const std::optional<std::uint8_t> high = AsciiHexValue(bytes_[at]);
      const std::optional<std::uint8_t> low = AsciiHexValue(bytes_[at + 1]);
      if (!high || !low) {
        return;
      }
      pair = static_cast<std::uint8_t>(*high << 4 | *low);
      sum = static_cast<std::uint8_t>(sum + pair);
    }
    // The sum ran over the LRC's own pair too: with it, a right LRC sums to 0.
    if (sum == 0) {
      // pair still holds the last pair read, the LRC itself, whose digits start at last - 2. For
      // ":0103FC" the sum is 0x01 + 0x03 + 0xFC = 0x100, which is 0 in 8 bits, so it matches with
      // skipped 1 and end 5.
      out_.matches.push_back(
          {algorithm, static_cast<int>(first), last - 2, CheckForm::kAsciiHex, WideValue(pair)});
    }
  }

 private:
  ByteView bytes_;
  FrameChecks& out_;
};

// Puts the widest checks first, as they match by chance least often: random bytes fit a given
// 8-bit value once in 256 times, a 16-bit one once in 65536. Widths are negated to sort downwards;
// the other keys settle ties, so the order is the same on every run.
bool Wider(const TrailingMatch& a, const TrailingMatch& b) {
  const int widthA = Algorithms()[a.algorithm].width;
  const int widthB = Algorithms()[b.algorithm].width;
  return std::tuple(-widthA, a.skipped, a.algorithm, a.form) <
         std::tuple(-widthB, b.skipped, b.algorithm, b.form);
}

}  // namespace

bool HoldsValue(ByteView check, WideValue value, CheckForm form) {
  const std::size_t count = check.size();
  for (std::size_t index = 0; index < count; ++index) {
    // rank counts from the value's lowest byte: 0x1234 is expected as 12 34 high byte first and as
    // 34 12 low byte first. An empty check holds any value.
    const std::size_t rank = form == CheckForm::kLowFirst ? index : count - 1 - index;
    if (check[index] != ByteOf(value, static_cast<int>(rank))) {
      return false;
    }
  }
  return true;
}

FrameChecks CheckFrame(ByteView bytes, const std::atomic<bool>& cancel,
                       const CheckProgress& progress) {
  const std::span<const Algorithm> algorithms = Algorithms();
  const ChecksumEngines& engines = ChecksumEngines::Get();
  FrameChecks out;
  out.values.resize(algorithms.size());
  FrameChecker checker(bytes, out);
  for (std::size_t index = 0; index < algorithms.size(); ++index) {
    if (cancel.load(std::memory_order_relaxed)) {
      // The matches found so far are returned unsorted, and algorithms not reached keep default
      // values.
      out.cancelled = true;
      return out;
    }
    const auto checkBytes = static_cast<std::size_t>(ValueBytes(algorithms[index].width));
    // A null pointer means that the algorithm has no SlicedCrc, and it is computed directly
    // instead.
    if (const SlicedCrc* crc = engines.Narrow(index)) {
      if (!checker.NarrowCrc(index, *crc, checkBytes, cancel)) {
        out.cancelled = true;
        return out;
      }
    } else {
      checker.Direct(index, engines, checkBytes);
      if (algorithms[index].sum == SumKind::kLrc) {
        checker.ModbusAscii(index);
      }
    }
    if (progress) {
      progress(index + 1, algorithms.size());
    }
  }
  std::sort(out.matches.begin(), out.matches.end(), Wider);
  return out;
}

FrameFits FitFrames(std::span<const ByteView> frames, const std::atomic<bool>& cancel,
                    const CheckProgress& progress) {
  // The key leaves out where the check begins, so frames of different lengths share an entry.
  // CheckFrame yields at most one match for each key, so a count is a number of frames.
  std::map<std::tuple<std::size_t, int, CheckForm>, std::size_t> counts;
  FrameFits out;
  for (std::size_t frame = 0; frame < frames.size(); ++frame) {
    // The progress callback is not passed on, because here it counts frames and not algorithms.
    const FrameChecks checks = CheckFrame(frames[frame], cancel);
    if (checks.cancelled) {
      out.cancelled = true;
      return out;
    }
    for (const TrailingMatch& match : checks.matches) {
      ++counts[{match.algorithm, match.skipped, match.form}];
    }
    if (progress) {
      progress(frame + 1, frames.size());
    }
  }
  for (const auto& [key, count] : counts) {
    out.fits.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), count});
  }
  std::sort(out.fits.begin(), out.fits.end(), [](const FrameFit& a, const FrameFit& b) {
    const int widthA = Algorithms()[a.algorithm].width;
    const int widthB = Algorithms()[b.algorithm].width;
    // Signed so that the count can be negated: the fit found in the most frames comes first, and
    // equal counts follow the order of Wider.
    const auto framesA = static_cast<std::int64_t>(a.frames);
    const auto framesB = static_cast<std::int64_t>(b.frames);
    return std::tuple(-framesA, -widthA, a.skipped, a.algorithm, a.form) <
           std::tuple(-framesB, -widthB, b.skipped, b.algorithm, b.form);
  });
  return out;
}

}  // namespace frames::checksum
