#pragma once

// Which algorithms a frame's last bytes are the check of: every algorithm of
// the table over the bytes before its last 1 to 11 bytes (as many as its
// value takes), starting at byte 0 to 3 (a start byte such as 0x7E or ':', or
// a length byte, is often left out), compared with those last bytes with the
// high byte first and with the low byte first.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "frames/checksum/algorithms.h"

namespace frames::checksum {

// How the check stands in the frame: its bytes high first or low first (a
// one-byte value is high first), or, for the LRC of Modbus ASCII, as two hex
// characters of a frame of characters (":", pairs of hex digits, the LRC's
// pair, an optional CR LF), computed over the bytes the pairs stand for.
enum class CheckForm : std::uint8_t { kHighFirst, kLowFirst, kAsciiHex };

// The most bytes at the start that a check is tried without.
inline constexpr int kMostSkipped = 3;

struct TrailingMatch {
  std::size_t algorithm = 0;  // an index into Algorithms()
  int skipped = 0;            // bytes at the start left out
  std::size_t end = 0;        // the bytes [skipped, end) are checked; the check follows
  CheckForm form = CheckForm::kHighFirst;
  WideValue value;

  bool operator==(const TrailingMatch&) const = default;
};

// Told how many of the algorithms are done, and of how many.
using CheckProgress = std::function<void(std::size_t done, std::size_t total)>;

struct FrameChecks {
  std::vector<WideValue> values;       // every algorithm over all the bytes
  std::vector<TrailingMatch> matches;  // the widest first, then the fewest skipped
  bool cancelled = false;
};

// Every algorithm's value over the bytes, and every way the last bytes are
// one's check. Each CRC reads the bytes once: the register for a later start
// is the one from byte 0 with the first bytes' part taken out (the register
// is affine in its start, so the part is the difference of two registers
// advanced through zeros). Looks at `cancel` between algorithms and between
// megabytes of one, and stops, marked cancelled.
FrameChecks CheckFrame(ByteView bytes, const std::atomic<bool>& cancel,
                       const CheckProgress& progress = {});

// The ways of checking that fit one or more of several frames, with how many
// each fits: the most frames first, then the widest.
struct FrameFit {
  std::size_t algorithm = 0;
  int skipped = 0;
  CheckForm form = CheckForm::kHighFirst;
  std::size_t frames = 0;

  bool operator==(const FrameFit&) const = default;
};

struct FrameFits {
  std::vector<FrameFit> fits;
  bool cancelled = false;
};

// Progress counts frames.
FrameFits FitFrames(std::span<const ByteView> frames, const std::atomic<bool>& cancel,
                    const CheckProgress& progress = {});

// Whether the last `check.size()` bytes hold the value in that form.
bool HoldsValue(ByteView check, WideValue value, CheckForm form);

}  // namespace frames::checksum
