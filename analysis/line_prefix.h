#pragma once

// What serial monitors write before the bytes of a line: a time stamp
// ("[12:00:01.123]", "2024-05-01 12:00:01,5") and a mark of the direction
// ("TX", "RX", "发送", "接收", "→", "←", "<", ">", "发→◇", "收←◆"), either
// first, each with the brackets and colons monitors put around them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace analysis {

enum class Direction : std::uint8_t { kNone, kSent, kReceived };

struct LinePrefix {
  std::size_t length = 0;   // characters up to the first byte
  std::size_t stampAt = 0;  // the time stamp, within the prefix
  std::size_t stampLength = 0;
  std::size_t markAt = 0;  // the direction mark as written
  std::size_t markLength = 0;
  Direction direction = Direction::kNone;

  bool operator==(const LinePrefix&) const = default;
};

// The prefix at the start of `line` (which may run on past the line), if it
// has a time stamp or a direction mark; none for a line that starts with its bytes.
std::optional<LinePrefix> ReadLinePrefix(std::u16string_view line);

// "发送", "接收", or empty.
std::u16string_view DirectionName(Direction direction);

}  // namespace analysis
