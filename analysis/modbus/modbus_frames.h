#pragma once

// Modbus 帧: the logic of the companion window that splits the bytes of the
// data text into Modbus frames, and of its two tables: the frames, one row
// per entry of the capture, and the registers or coils of a chosen frame,
// read in every byte order of 高低位反转 by the rules of 全部读数.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/all_readings.h"
#include "analysis/capture_text.h"
#include "frames/modbus/capture.h"
#include "frames/modbus/frame_content.h"

namespace analysis {

// The bytes read from the data text and the capture split from them.
struct ModbusDecoding {
  CaptureText text;
  frames::modbus::Capture capture;
};

// Splits what was read; `framing` forces one, none recognises it.
frames::modbus::Capture SplitCaptureText(const CaptureText& text,
                                         std::optional<frames::modbus::Framing> framing,
                                         const std::atomic<bool>& cancel,
                                         const frames::modbus::SplitProgress& progress = {});

// Reads the characters from `begin` to `end` and splits them, in one go.
ModbusDecoding DecodeModbus(std::u16string_view text, std::size_t begin, std::size_t end,
                            std::optional<frames::modbus::Framing> framing = std::nullopt);

// The characters of the selection, or of the whole text when nothing is selected.
struct TextRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};
TextRange CaptureRangeOf(const TextControl& data);

enum class FrameColumn : int {
  kNumber,
  kPosition,
  kTime,
  kDirection,
  kTransaction,
  kRole,
  kUnit,
  kFunction,
  kAddress,
  kQuantity,
  kByteCount,
  kData,
  kCheck,
  kPair,
};
inline constexpr int kFrameColumnCount = 14;

std::u16string_view FrameColumnName(FrameColumn column);
std::u16string_view FrameColumnTip(FrameColumn column);

// One cell of the frames table; 位置 is found in the text near the frame.
std::u16string FrameCell(std::u16string_view text, const ModbusDecoding& decoding,
                         std::size_t entry, FrameColumn column);
// A longer text for the cell's tooltip, where it has one.
std::u16string FrameCellTip(const ModbusDecoding& decoding, std::size_t entry, FrameColumn column);
// The characters of the entry's bytes in the data text.
ByteSpan EntrySpan(std::u16string_view text, const ModbusDecoding& decoding, std::size_t entry);
// Whether any frame has a time stamp, a direction, a transaction (TCP).
struct FrameColumnsShown {
  bool time = false;
  bool direction = false;
  bool transaction = false;
};
FrameColumnsShown ColumnsShown(const ModbusDecoding& decoding);

// What the status line says: the framing, the frames, pairs, checks, the
// bytes skipped or cut off, and where reading the text stopped.
std::u16string ModbusSummary(std::u16string_view text, const ModbusDecoding& decoding);

// --- The registers (or coils) of a chosen frame ------------------------------

enum class RegisterColumn : int {
  kAddress,    // 0-based, "+0" where unknown
  kReference,  // 40011, 30001, 00001, 10001
  kHex,
  kUnsigned,
  kSigned,
  kDword,  // four columns, one per byte order
  kFloat = kDword + kReadingOrderCount,
  kQword = kFloat + kReadingOrderCount,
  kDouble = kQword + kReadingOrderCount,
  kEnd = kDouble + kReadingOrderCount,
};
inline constexpr int kRegisterColumnCount = static_cast<int>(RegisterColumn::kEnd);
// Coils and discrete inputs: address, number, value, the byte and its bit.
inline constexpr int kCoilColumnCount = 5;

struct RegisterRow {
  std::array<std::u16string, kRegisterColumnCount> cells;
  // Capture bytes that a cell of one, two and four registers reads (empty
  // where the frame's values end first).
  std::array<frames::modbus::CaptureRange, 3> ranges;
};

struct RegisterTable {
  bool coils = false;  // coils or discrete inputs: kCoilColumnCount columns
  bool ascii = false;  // the values are characters of an ASCII frame
  std::u16string caption;
  std::vector<RegisterRow> rows;
};

std::u16string_view RegisterColumnName(bool coils, int column);
std::u16string_view RegisterColumnTip(bool coils, int column);

// The values of the entry with their addresses and readings; no rows for a
// frame that carries none (the caption says so).
RegisterTable RegistersOf(const ModbusDecoding& decoding, std::size_t entry, char16_t separator);

// What choosing a cell does: select these characters, with these options
// where the window can read the cell itself (WORD, DWORD, FLOAT; STRING for
// the characters of an ASCII frame; BIT for a coil's byte).
struct RegisterChoice {
  ByteSpan span;
  std::optional<ReadingChoice> options;
};
std::optional<RegisterChoice> ChoiceForRegisterCell(std::u16string_view text,
                                                    const ModbusDecoding& decoding,
                                                    const RegisterTable& table, int row,
                                                    int column);

// --- For other companions: the responses' values with their places ----------

struct PlacedRegister {
  std::optional<std::uint32_t> address;  // 0-based; none where the response has no request
  std::uint32_t index = 0;               // from the first value of the response
  std::uint16_t value = 0;               // a register, or a coil's 0 or 1
  ByteSpan span;                         // the characters of its bytes in the data text
};

struct PlacedResponse {
  std::size_t entry = 0;
  frames::modbus::Table table = frames::modbus::Table::kHoldingRegisters;
  frames::modbus::AddressSource source = frames::modbus::AddressSource::kRequest;
  std::vector<PlacedRegister> registers;
};

// The entries that are responses carrying values, in order.
std::vector<std::size_t> ResponsesWithValues(const ModbusDecoding& decoding);
// One of them with its values placed in the text (a coil's span is its byte).
PlacedResponse PlaceResponse(std::u16string_view text, const ModbusDecoding& decoding,
                             std::size_t entry);

}  // namespace analysis
