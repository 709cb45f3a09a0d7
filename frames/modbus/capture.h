#pragma once

// A capture of Modbus traffic split into frames: each frame with its role,
// unit, function and check, each request paired with its response; the bytes
// that no frame explains kept as entries of their own, never dropped.
//
// The capture is a plain value: entries point into the bytes it was split
// from by their offsets, so a reader of another companion can hold it beside
// those bytes and read any frame again (frame_content.h).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "frames/modbus/function_rules.h"

namespace frames::modbus {

enum class Framing : std::uint8_t {
  kRtu,    // unit, PDU, CRC-16/MODBUS low byte first
  kTcp,    // MBAP header (transaction, protocol 0, length, unit), PDU
  kAscii,  // ':', unit, PDU and LRC as hex characters, CR LF; here as the characters' bytes
};

enum class EntryKind : std::uint8_t {
  kFrame,
  kSkipped,  // bytes that no frame explains
  kCutOff,   // a frame whose length runs past the end of the capture
};

enum class Role : std::uint8_t {
  kRequest,
  kResponse,
  kException,  // a response with function + 0x80
  kUnknown,    // a function without rules: neither can be told
};

enum class Check : std::uint8_t {
  kValid,
  kWrong,           // the CRC or LRC carried is not the one computed
  kNone,            // TCP carries no check
  kLengthMismatch,  // TCP: the header's length does not fit the function's rules
};

inline constexpr std::uint32_t kNoPair = 0xFFFFFFFF;

struct Entry {
  std::size_t first = 0;     // offset of its first byte in the capture
  std::uint32_t length = 0;  // bytes in the capture
  EntryKind kind = EntryKind::kFrame;
  Role role = Role::kUnknown;
  Check check = Check::kNone;
  std::uint8_t unit = 0;
  std::uint8_t function = 0;
  std::uint16_t transaction = 0;  // TCP
  // RTU: the CRC as a number (its low byte first in the frame); ASCII: the LRC.
  std::uint16_t carried = 0;
  std::uint16_t computed = 0;
  // The entry of the request of a response, or of the response of a request.
  std::uint32_t pair = kNoPair;

  bool IsFrame() const { return kind == EntryKind::kFrame; }
  bool Paired() const { return pair != kNoPair; }
  bool operator==(const Entry&) const = default;
};

struct Capture {
  Framing framing = Framing::kRtu;
  bool recognised = false;  // the framing was found from the bytes, not forced
  bool cancelled = false;
  std::vector<Entry> entries;

  bool operator==(const Capture&) const = default;
};

struct SplitOptions {
  // None: recognised from the bytes.
  std::optional<Framing> framing;
  // Where lines of the text began, as offsets of their first bytes in
  // increasing order: bytes that no rule explains but that make a whole line
  // of at least four bytes are taken as one RTU frame, as a capture of one
  // frame per line writes it. Frames may still run across lines.
  std::span<const std::size_t> lineStarts;
};

// Told how many of the bytes have been split, and of how many.
using SplitProgress = std::function<void(std::size_t done, std::size_t total)>;

// Splits, checks and pairs. Looks at `cancel` every 64 KiB and stops, marked
// cancelled, once it is set.
Capture SplitCapture(ByteView bytes, const SplitOptions& options, const std::atomic<bool>& cancel,
                     const SplitProgress& progress = {});

// The framing that explains most of the capture's first bytes with frames
// whose check holds (RTU before TCP before ASCII where they explain as much).
Framing RecogniseFraming(ByteView bytes);

}  // namespace frames::modbus
