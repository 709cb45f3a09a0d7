#pragma once

// The bytes of a whole data text, read as 全部读数 reads a selection: hex
// digits in pairs, spaces and line breaks skipped, up to the first other
// character. Where each byte stood in the text is kept only every
// kCheckpointBytes bytes (a 64 MiB dump is ~192 Mi characters), and found
// again from the text near it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/text_control.h"

namespace analysis {

inline constexpr std::size_t kCheckpointBytes = 256;

// Where the first digit of a byte stands, and how many spaces precede it.
struct DumpCheckpoint {
  std::size_t charIndex = 0;
  std::size_t spacesBefore = 0;

  bool operator==(const DumpCheckpoint&) const = default;
};

struct DumpBytes {
  std::vector<std::uint8_t> bytes;
  // One per kCheckpointBytes bytes: checkpoints[k] is byte k * kCheckpointBytes.
  std::vector<DumpCheckpoint> checkpoints;
  // The first character that is neither a hex digit nor a separator: reading
  // stopped there.
  std::optional<std::size_t> stopAt;
  // A last digit without a partner (before the end or the stop), left out.
  std::optional<std::size_t> oddDigitAt;
};

// Reads a text in slices, so that the caller can yield between them; every
// call must see the same text.
class DumpDecoder {
 public:
  // Reads on from where the last call ended, up to the character `until`
  // (the end of the text at most), or to the stop.
  void Continue(std::u16string_view text, std::size_t until);
  // How far it has read; the text's size once it is done.
  std::size_t Position() const { return at_; }
  bool Done(std::u16string_view text) const { return stopped_ || at_ >= text.size(); }
  // The bytes read; call once, when done.
  DumpBytes Finish();

 private:
  DumpBytes out_;
  std::size_t at_ = 0;
  std::size_t spaces_ = 0;
  int highNibble_ = -1;
  std::size_t highAt_ = 0;
  bool stopped_ = false;
};

DumpBytes DecodeDump(std::u16string_view text);

// The characters of `width` bytes from byte `first` in the text the bytes
// were read from: from the first digit through the last, and the byte
// position the window shows for a selection starting there (characters
// before it without spaces, halved).
struct ByteSpan {
  std::size_t selStart = 0;
  std::size_t selLength = 0;
  std::size_t position = 0;

  bool operator==(const ByteSpan&) const = default;
};

struct ByteRun {
  std::size_t first = 0;
  int width = 1;
};

// One span per run; the runs must lie in the bytes and be sorted by `first`.
// Reads the text near each run only, from the checkpoint before it.
std::vector<ByteSpan> LocateByteRuns(std::u16string_view text, const DumpBytes& dump,
                                     std::span<const ByteRun> runs);

// How many code units the character at `at` takes: 2 for a surrogate pair.
std::size_t CharacterLength(std::u16string_view text, std::size_t at);

// Selects the span in the data text as the window selects: the start, then
// the length, which scrolls the end into view.
void SelectSpan(TextControl& data, std::size_t start, std::size_t length);

}  // namespace analysis
