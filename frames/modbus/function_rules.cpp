#include "frames/modbus/function_rules.h"

namespace frames::modbus {
namespace {

constexpr PduLength Known(std::size_t length) {
  return {LengthKind::kKnown, length};
}

constexpr PduLength NeedsMore(std::size_t length) {
  return {LengthKind::kNeedsMore, length};
}

// A byte count of `width` bytes (big-endian) at `at`, followed by that many
// bytes; no rule where that is longer than any PDU.
PduLength Counted(ByteView pdu, std::size_t at, std::size_t width = 1) {
  if (pdu.size() < at + width) {
    return NeedsMore(at + width);
  }
  std::size_t count = pdu[at];
  if (width == 2) {
    count = count << 8 | pdu[at + 1];
  }
  if (at + width + count > kMaxPdu) {
    return {};
  }
  return Known(at + width + count);
}

// Sub-function and data: most sub-functions carry one word, Return Query
// Data any number of bytes, and some answers none or many (Force Listen
// Only, the Modbus Plus statistics): the CRC tells where the frame ends.
PduLength Diagnostic() {
  return {LengthKind::kAnyEven, 3};
}

// MEI type 0x0E, then read code, conformity, more follows, next object and
// the number of objects; each object its id, its length and its value.
PduLength DeviceIdentification(ByteView pdu) {
  constexpr std::size_t kHeader = 7;
  if (pdu.size() < kHeader) {
    return NeedsMore(kHeader);
  }
  std::size_t length = kHeader;
  for (std::size_t object = 0; object < pdu[6]; ++object) {
    if (pdu.size() < length + 2) {
      return NeedsMore(length + 2);
    }
    length += 2 + pdu[length + 1];
    if (length > kMaxPdu) {
      return {};
    }
  }
  return Known(length);
}

// The encapsulated interface (2B) has a length only for device identification.
PduLength Encapsulated(ByteView pdu, bool response) {
  if (pdu.size() < 2) {
    return NeedsMore(2);
  }
  if (pdu[1] != 0x0E) {
    return {};
  }
  return response ? DeviceIdentification(pdu) : Known(4);
}

}  // namespace

PduLength RequestLength(ByteView pdu) {
  if (pdu.empty()) {
    return NeedsMore(1);
  }
  switch (pdu[0]) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x06:
      return Known(5);  // address and quantity (or value)
    case 0x07:
    case 0x0B:
    case 0x0C:
    case 0x11:
      return Known(1);  // the function code alone
    case 0x08:
      return Diagnostic();
    case 0x0F:
    case 0x10:
      return Counted(pdu, 5);  // address, quantity, byte count, values
    case 0x14:
    case 0x15:
      return Counted(pdu, 1);
    case 0x16:
      return Known(7);  // address, AND mask, OR mask
    case 0x17:
      return Counted(pdu, 9);  // read address and quantity, write address, quantity, count
    case 0x18:
      return Known(3);  // FIFO pointer address
    case 0x2B:
      return Encapsulated(pdu, false);
    default:
      return {};
  }
}

PduLength ResponseLength(ByteView pdu) {
  if (pdu.empty()) {
    return NeedsMore(1);
  }
  if (pdu[0] >= 0x80) {
    return Known(2);  // the exception code
  }
  switch (pdu[0]) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x0C:
    case 0x11:
    case 0x14:
    case 0x15:
    case 0x17:
      return Counted(pdu, 1);
    case 0x05:
    case 0x06:
    case 0x0B:
    case 0x0F:
    case 0x10:
      return Known(5);
    case 0x07:
      return Known(2);
    case 0x08:
      return Diagnostic();
    case 0x16:
      return Known(7);
    case 0x18:
      return Counted(pdu, 1, 2);  // the byte count is a word
    case 0x2B:
      return Encapsulated(pdu, true);
    default:
      return {};
  }
}

bool Fits(PduLength rule, std::size_t size) {
  switch (rule.kind) {
    case LengthKind::kKnown:
      return size == rule.length;
    case LengthKind::kAnyEven:
      return size >= rule.length && (size - rule.length) % 2 == 0;
    case LengthKind::kNeedsMore:
    case LengthKind::kNone:
      break;
  }
  return false;
}

bool KnownFunction(std::uint8_t function) {
  switch (function) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x0B:
    case 0x0C:
    case 0x0F:
    case 0x10:
    case 0x11:
    case 0x14:
    case 0x15:
    case 0x16:
    case 0x17:
    case 0x18:
    case 0x2B:
      return true;
    default:
      return false;
  }
}

bool EchoesRequest(std::uint8_t function) {
  return function == 0x05 || function == 0x06 || function == 0x08 || function == 0x15 ||
         function == 0x16;
}

}  // namespace frames::modbus
