#include "analysis/dump_bytes.h"

#include <algorithm>
#include <array>
#include <utility>

#include "analysis/dump_text.h"
#include "convert/integer_text.h"

namespace analysis {
namespace {

// 0..15 for a hex digit, kSeparator for a space or line break, kOther else.
constexpr std::int8_t kSeparator = -1;
constexpr std::int8_t kOther = -2;

constexpr std::array<std::int8_t, 128> MakeAsciiClasses() {
  std::array<std::int8_t, 128> classes{};
  for (char16_t c = 0; c < 128; ++c) {
    classes[c] = convert::IsHexDigit(c) ? static_cast<std::int8_t>(convert::HexDigitValue(c))
                 : IsDumpSeparator(c)   ? kSeparator
                                        : kOther;
  }
  return classes;
}
constexpr std::array<std::int8_t, 128> kAsciiClasses = MakeAsciiClasses();

std::int8_t ClassOf(char16_t c) {
  return c < 128 ? kAsciiClasses[c] : kOther;
}

// A walk through the text that counts digits and spaces, from a checkpoint.
struct Walker {
  std::size_t at = 0;
  std::size_t digits = 0;  // digits before `at`
  std::size_t spaces = 0;  // spaces before `at`

  // Stops on the digit with the given index (counted from the text's start).
  void ToDigit(std::u16string_view text, std::size_t digit) {
    for (;; ++at) {
      const char16_t c = text[at];
      if (convert::IsHexDigit(c)) {
        if (digits == digit) {
          return;
        }
        ++digits;
      } else if (c == u' ') {
        ++spaces;
      }
    }
  }
};

}  // namespace

void DumpDecoder::Continue(std::u16string_view text, std::size_t until) {
  until = std::min(until, text.size());
  std::vector<std::uint8_t>& bytes = out_.bytes;
  if (at_ == 0) {
    bytes.reserve(text.size() / 2);  // the most a text can hold: no copy while it grows
  }
  // Locals, not members, so that the loop keeps them in registers.
  std::size_t at = at_;
  std::size_t spaces = spaces_;
  int high = highNibble_;
  std::size_t highAt = highAt_;
  for (; at < until && !stopped_; ++at) {
    const char16_t c = text[at];
    const std::int8_t value = ClassOf(c);
    if (value >= 0) {
      if (high < 0) {
        if (bytes.size() % kCheckpointBytes == 0) {
          out_.checkpoints.push_back({at, spaces});
        }
        high = value;
        highAt = at;
      } else {
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | value));
        high = -1;
      }
    } else if (value == kSeparator) {
      spaces += static_cast<std::size_t>(c == u' ');
    } else {
      stopped_ = true;
      out_.stopAt = at;
      break;
    }
  }
  at_ = at;
  spaces_ = spaces;
  highNibble_ = high;
  highAt_ = highAt;
}

DumpBytes DumpDecoder::Finish() {
  if (highNibble_ >= 0) {
    out_.oddDigitAt = highAt_;
    // A checkpoint taken for the lone digit stands for no byte.
    const std::size_t blocks = (out_.bytes.size() + kCheckpointBytes - 1) / kCheckpointBytes;
    if (out_.checkpoints.size() > blocks) {
      out_.checkpoints.pop_back();
    }
  }
  return std::move(out_);
}

DumpBytes DecodeDump(std::u16string_view text) {
  DumpDecoder decoder;
  decoder.Continue(text, text.size());
  return decoder.Finish();
}

std::vector<ByteSpan> LocateByteRuns(std::u16string_view text, const DumpBytes& dump,
                                     std::span<const ByteRun> runs) {
  std::vector<ByteSpan> spans;
  spans.reserve(runs.size());
  Walker walker;
  bool started = false;
  for (const ByteRun& run : runs) {
    const std::size_t firstDigit = run.first * 2;
    const std::size_t block = run.first / kCheckpointBytes;
    // Jump when the checkpoint lies ahead of the walk; else walk on.
    if (!started || block * kCheckpointBytes * 2 > walker.digits) {
      const DumpCheckpoint& checkpoint = dump.checkpoints[block];
      walker = {checkpoint.charIndex, block * kCheckpointBytes * 2, checkpoint.spacesBefore};
      started = true;
    }
    walker.ToDigit(text, firstDigit);
    Walker end = walker;
    end.ToDigit(text, firstDigit + static_cast<std::size_t>(run.width) * 2 - 1);
    spans.push_back({walker.at, end.at - walker.at + 1, (walker.at - walker.spaces) / 2});
  }
  return spans;
}

std::size_t CharacterLength(std::u16string_view text, std::size_t at) {
  const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF &&
                    text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
  return pair ? 2 : 1;
}

void SelectSpan(TextControl& data, std::size_t start, std::size_t length) {
  data.SetSelStart(static_cast<int>(start));
  data.SetSelLength(static_cast<int>(length));
}

}  // namespace analysis
