#pragma once

// What one frame of a capture holds: its unit and PDU (for ASCII decoded
// from its characters), the fields a table shows, and the registers or
// coils it carries with their addresses.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "frames/modbus/capture.h"

namespace frames::modbus {

// The unit and the PDU: the frame without MBAP header, CRC or LRC. Those of
// an RTU or TCP frame are read where they stand in the capture; an ASCII
// frame's are decoded from its characters into the content itself.
class FrameContent {
 public:
  FrameContent() = default;
  explicit FrameContent(ByteView inCapture) : inCapture_(inCapture) {}
  // Two hex characters to a byte.
  static FrameContent Decoded(ByteView characters);

  ByteView Unit() const { return decoded_ ? ByteView(decoded_->data(), decodedSize_) : inCapture_; }
  ByteView Pdu() const { return Unit().empty() ? ByteView{} : Unit().subspan(1); }
  std::size_t Size() const { return Unit().size(); }

 private:
  ByteView inCapture_;
  std::optional<std::array<std::uint8_t, 1 + kMaxPdu>> decoded_;
  std::size_t decodedSize_ = 0;
};

// Points into `capture` for RTU and TCP: valid as long as its bytes are.
FrameContent ContentOf(ByteView capture, Framing framing, const Entry& frame);

// Where `count` bytes of a frame's content from `offset` (0 is the unit)
// stand in the capture: one byte each, or two characters in ASCII.
struct CaptureRange {
  std::size_t first = 0;
  std::size_t length = 0;

  bool operator==(const CaptureRange&) const = default;
};
CaptureRange RangeOf(Framing framing, const Entry& frame, std::size_t offset, std::size_t count);

// The fields of a frame's row, where its function has them.
struct Fields {
  std::optional<std::uint16_t> address;   // start, or the one address written
  std::optional<std::uint16_t> quantity;  // coils or registers
  std::optional<std::uint16_t> byteCount;
  std::optional<std::uint16_t> subFunction;  // diagnostics; the MEI type of 2B
  std::optional<std::uint8_t> exceptionCode;
  // Read/write multiple registers (17): address and quantity written;
  // address and quantity above are those read.
  std::optional<std::uint16_t> writeAddress;
  std::optional<std::uint16_t> writeQuantity;

  bool operator==(const Fields&) const = default;
};
Fields FieldsOf(const FrameContent& content, Role role);

// The four tables of the data model, and how users number them: 0xxxx coils,
// 1xxxx discrete inputs, 3xxxx input registers, 4xxxx holding registers.
enum class Table : std::uint8_t { kCoils, kDiscreteInputs, kInputRegisters, kHoldingRegisters };

enum class ValueForm : std::uint8_t {
  kRegisters,  // two bytes each, high byte first
  kBits,       // packed eight to a byte, the lowest bit first
  kCoilWord,   // write single coil: FF00 is ON, 0000 OFF
};

enum class AddressSource : std::uint8_t {
  kFrame,      // the frame names its address
  kRequest,    // a response: from the request paired with it
  kNoRequest,  // a response without its request: addresses relative to its first value
  kFifo,       // a FIFO queue: its values have no addresses of their own
};

struct ValueBlock {
  Table table = Table::kHoldingRegisters;
  ValueForm form = ValueForm::kRegisters;
  std::size_t offset = 0;              // of the first value in the frame's content
  std::uint16_t count = 0;             // registers or bits
  std::optional<std::uint16_t> start;  // 0-based address of the first value
  AddressSource source = AddressSource::kFrame;

  bool operator==(const ValueBlock&) const = default;
};

// The registers or coils that a frame reads or writes (a response's from its
// request); none for functions that carry no values.
std::optional<ValueBlock> ValuesOf(ByteView bytes, const Capture& capture, std::size_t entry);

// "40011" for holding register 10: the table's digit and the 1-based number in
// five digits, or in six from number 10000 on ("410000").
std::u16string ReferenceNumber(Table table, std::uint32_t address);

// What the data column shows: the values, names and numbers of the PDU past
// the fields, in the window's language.
std::u16string DataText(const FrameContent& content, Role role);
// Bytes as the data column shows them: "01 02 03", the first 32 and "…" past
// them.
std::u16string SpacedBytesText(ByteView bytes);

}  // namespace frames::modbus
