#pragma once

// How long a Modbus PDU (function code and data) is, from its own bytes:
// for each function, separately for a request and for a response, a fixed
// length or a byte count inside the PDU. Frames without a length field (RTU)
// are split by these rules and confirmed by their CRC.

#include <cstddef>
#include <cstdint>
#include <span>

namespace frames::modbus {

using ByteView = std::span<const std::uint8_t>;

// The longest PDU: 256 bytes of an RTU frame less the unit and the CRC.
inline constexpr std::size_t kMaxPdu = 253;

enum class LengthKind : std::uint8_t {
  kKnown,      // the PDU is `length` bytes
  kNeedsMore,  // the PDU's first `length` bytes are needed to tell
  kAnyEven,    // `length` bytes or more by steps of two: diagnostics (08) echo any data
  kNone,       // no rule: an unknown function, or a form of it without a length
};

struct PduLength {
  LengthKind kind = LengthKind::kNone;
  std::size_t length = 0;

  bool operator==(const PduLength&) const = default;
};

// `pdu` holds the bytes from the function code on, as many as are at hand.
PduLength RequestLength(ByteView pdu);
// An exception (function + 0x80) is two bytes.
PduLength ResponseLength(ByteView pdu);

// Whether a whole PDU of `size` bytes is as long as the rule says.
bool Fits(PduLength rule, std::size_t size);

// The functions these rules know (requests and their responses).
bool KnownFunction(std::uint8_t function);
// Functions whose response repeats the form of the request (05, 06, 08, 15,
// 16): the bytes alone cannot tell which of the two a frame is.
bool EchoesRequest(std::uint8_t function);

}  // namespace frames::modbus
