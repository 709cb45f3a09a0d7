/*
 * Turns the text of a serial or network capture into Modbus entries and presents them as table
 * cells, tips, a summary and register values. DecodeModbus comes first: it reads the text into
 * bytes with their line details and splits those bytes into entries. The resulting ModbusDecoding
 * is shared read-only by the other functions, which name an entry by its index. Cells are worked
 * out anew at each call. Where a function also takes the text, it must be the one that was
 * decoded, because stored positions point into it. Values are traced back from an offset in the
 * frame's unit to captured bytes, then to characters.
 */
#include "analysis/modbus/modbus_frames.h"

#include <algorithm>

#include "analysis/byte_order.h"
#include "analysis/window_state.h"
#include "convert/byte_text.h"
#include "convert/integer_text.h"
#include "convert/value_text.h"
#include "frames/modbus/names.h"

namespace analysis {
namespace {

using convert::UnsignedToDecimalText;
using frames::modbus::AddressSource;
using frames::modbus::Capture;
using frames::modbus::CaptureRange;
using frames::modbus::Check;
using frames::modbus::Entry;
using frames::modbus::EntryKind;
using frames::modbus::FrameContent;
using frames::modbus::Framing;
using frames::modbus::Role;
using frames::modbus::Table;
using frames::modbus::ValueBlock;
using frames::modbus::ValueForm;

// The view borrows decoding.text.bytes, so it must not outlive the decoding. In ASCII framing
// these are the captured characters, not the values they spell.
frames::modbus::ByteView EntryBytes(const ModbusDecoding& decoding, const Entry& entry) {
  return frames::modbus::ByteView(decoding.text.bytes).subspan(entry.first, entry.length);
}

// ContentOf gets the whole capture and not EntryBytes, because entry.first counts from the
// capture's first byte. `entry` must be a valid index.
FrameContent Content(const ModbusDecoding& decoding, std::size_t entry) {
  return frames::modbus::ContentOf(decoding.text.bytes, decoding.capture.framing,
                                   decoding.capture.entries[entry]);
}

// The table whose addresses a function's address field names.
std::optional<Table> TableOf(std::uint8_t function) {
  // Expects the code without its exception bit: 0x83 has to arrive as 0x03. Codes that land in the
  // default have no reference number, and AddressText then shows the plain address.
  switch (function) {
    case 0x01:
    case 0x05:
    case 0x0F:
      return Table::kCoils;
    case 0x02:
      return Table::kDiscreteInputs;
    case 0x04:
      return Table::kInputRegisters;
    case 0x03:
    case 0x06:
    case 0x10:
    case 0x16:
    case 0x17:
    case 0x18:
      return Table::kHoldingRegisters;
    default:
      return std::nullopt;
  }
}

// "10（40011）"
std::u16string AddressText(std::uint32_t address, std::optional<Table> table) {
  std::u16string text = UnsignedToDecimalText(address);
  if (table) {
    text += u"（" + frames::modbus::ReferenceNumber(*table, address) + u"）";
  }
  return text;
}

// The kind is settled before the role, since a role is shown for whole frames only. A whole frame
// whose role could not be told gets the dash.
std::u16string RoleText(const Entry& entry) {
  switch (entry.kind) {
    case EntryKind::kSkipped:
      return u"跳过的字节";
    case EntryKind::kCutOff:
      return u"不完整的帧";
    case EntryKind::kFrame:
      break;
  }
  switch (entry.role) {
    case Role::kRequest:
      return u"请求";
    case Role::kResponse:
      return u"响应";
    case Role::kException:
      return u"异常响应";
    case Role::kUnknown:
      break;
  }
  return u"—";
}

std::u16string FunctionText(const ModbusDecoding& decoding, std::size_t index) {
  const Entry& entry = decoding.capture.entries[index];
  // Skipped bytes belong to no frame, so they have no function code to show. A cut-off entry goes
  // on and shows its code.
  if (entry.kind == EntryKind::kSkipped) {
    return {};
  }
  // Bit 7 marks an exception response. It is cleared for the name but kept in the hex text, so
  // 0x83 shows as "83" with the name of function 03.
  const auto base = static_cast<std::uint8_t>(entry.function & 0x7F);
  std::u16string text = convert::HexPairText(entry.function);
  const FrameContent content = Content(decoding, index);
  const frames::modbus::ByteView unit = content.Unit();
  // 2B names its MEI type: 2B/0E is device identification.
  if (base == 0x2B && unit.size() >= 3) {
    text += u'/' + convert::HexPairText(unit[2]);
    return text + (unit[2] == 0x0E ? u" 读设备标识" : u" 封装接口传输");
  }
  const std::u16string_view name = frames::modbus::FunctionName(base);
  text += u' ';
  text += name.empty() ? u"未知功能码" : std::u16string(name);
  return text;
}

// A right check gives a tick and a wrong one the value the frame should have carried, so kWrong
// leaves the switch for the framing to decide how that value is written. An LRC is one byte, hence
// only the low byte of `computed`. A CRC has two: 0xCDC5 is written "C5 CD".
std::u16string CheckText(Framing framing, const Entry& entry) {
  if (!entry.IsFrame()) {
    return {};
  }
  switch (entry.check) {
    case Check::kValid:
      return u"✔";
    case Check::kNone:
      return u"—";
    case Check::kLengthMismatch:
      return u"✘ 长度与功能码不符";
    case Check::kWrong:
      break;
  }
  if (framing == Framing::kAscii) {
    return u"✘ 应为 " + convert::HexPairText(static_cast<std::uint8_t>(entry.computed));
  }
  // The CRC as it would stand in the frame: low byte first.
  return u"✘ 应为 " + convert::HexPairText(static_cast<std::uint8_t>(entry.computed)) + u' ' +
         convert::HexPairText(static_cast<std::uint8_t>(entry.computed >> 8));
}

// Gives the carried and the computed value whether or not they agree. The CRC is written as a
// number here, high digits first, so a cell reading "C5 CD" has 0xCDC5 in its tip. TCP frames have
// no checksum, and their tip depends on the length check alone.
std::u16string CheckTip(Framing framing, const Entry& entry) {
  if (!entry.IsFrame()) {
    return {};
  }
  const auto hex4 = [](std::uint16_t value) { return convert::IntegerToHexText(value, 4); };
  switch (framing) {
    case Framing::kRtu:
      return u"CRC-16/MODBUS（低字节在前）：帧中为 0x" + hex4(entry.carried) + u"，计算得 0x" +
             hex4(entry.computed);
    case Framing::kAscii:
      return u"LRC：帧中为 " + convert::HexPairText(static_cast<std::uint8_t>(entry.carried)) +
             u"，计算得 " + convert::HexPairText(static_cast<std::uint8_t>(entry.computed));
    case Framing::kTcp:
      break;
  }
  return entry.check == Check::kLengthMismatch ? u"MBAP 头中的长度与该功能码的帧长度规则不符"
                                               : u"Modbus TCP 没有校验码：帧的长度来自 MBAP 头";
}

// The address and quantity a row shows: a response's come from its request.
struct RowAddress {
  // Empty when neither the frame nor a paired request gives it.
  std::optional<std::uint32_t> address;
  std::optional<std::uint32_t> quantity;
  // Set when the values' address could only have come from a request and none was paired;
  // FrameCell then shows words in place of a number.
  bool noRequest = false;
};

// Works in two steps: the frame's own fields come first, and the value block is asked only for a
// response that carries no address. A response that repeats its address therefore keeps what it
// carries. Skipped, cut-off and unknown entries give an empty row, because the layout of the
// fields depends on the role.
RowAddress AddressOf(const ModbusDecoding& decoding, std::size_t index) {
  const Entry& entry = decoding.capture.entries[index];
  RowAddress row;
  if (!entry.IsFrame() || entry.role == Role::kUnknown) {
    return row;
  }
  const frames::modbus::Fields fields =
      frames::modbus::FieldsOf(Content(decoding, index), entry.role);
  row.address = fields.address;
  row.quantity = fields.quantity;
  if (entry.role == Role::kResponse && !row.address) {
    if (const auto block = frames::modbus::ValuesOf(decoding.text.bytes, decoding.capture, index)) {
      row.address = block->start;
      // A quantity found in the frame itself is kept. A single coil's word leaves the quantity
      // empty, as its count is not taken for one.
      if (!row.quantity && block->form != ValueForm::kCoilWord) {
        row.quantity = block->count;
      }
      row.noRequest = block->source == AddressSource::kNoRequest;
    }
  }
  return row;
}

// Bytes that form no whole frame are listed as captured, because there is no role by which to read
// them. Whole frames are worded by DataText.
std::u16string DataCell(const ModbusDecoding& decoding, std::size_t index) {
  const Entry& entry = decoding.capture.entries[index];
  switch (entry.kind) {
    case EntryKind::kSkipped:
      return frames::modbus::SpacedBytesText(EntryBytes(decoding, entry));
    case EntryKind::kCutOff:
      return u"帧在数据末尾被截断，只有 " + UnsignedToDecimalText(entry.length) + u" 个字节：" +
             frames::modbus::SpacedBytesText(EntryBytes(decoding, entry));
    case EntryKind::kFrame:
      break;
  }
  const FrameContent content = Content(decoding, index);
  std::u16string text = frames::modbus::DataText(content, entry.role);
  const frames::modbus::Fields fields = frames::modbus::FieldsOf(content, entry.role);
  // Both fields are present only where a frame writes to a range of its own, apart from the one it
  // reads. The first three characters of DataText give way to a longer lead with the address and
  // quantity. The min keeps the start within the text, since substr throws when it lies past the
  // end; a text of two characters yields an empty rest.
  if (fields.writeAddress && fields.writeQuantity) {
    text = u"写入起始 " + AddressText(*fields.writeAddress, Table::kHoldingRegisters) + u" 数量 " +
           UnsignedToDecimalText(*fields.writeQuantity) + u"：" +
           text.substr(std::min<std::size_t>(3, text.size()));
  }
  return text;
}

// 1-based row numbers, as the table shows them.
std::u16string RowNumber(std::size_t entry) {
  return UnsignedToDecimalText(entry + 1);
}

// entry.pair is an index from 0, so a pair of 4 is shown as row 5. An unpaired response or
// exception is pointed out, while an unpaired request stays blank.
std::u16string PairCell(const Entry& entry) {
  if (!entry.IsFrame()) {
    return {};
  }
  if (entry.Paired()) {
    return (entry.role == Role::kRequest ? u"响应在第 " : u"请求在第 ") + RowNumber(entry.pair) +
           u" 行";
  }
  return entry.role == Role::kResponse || entry.role == Role::kException ? u"无请求" : u"";
}

}  // namespace

// The line starts go along because the bytes alone no longer show where the lines of the text
// began. `cancel` and `progress` are handed straight to the splitter, so the caller must keep both
// alive during the call.
frames::modbus::Capture SplitCaptureText(const CaptureText& text,
                                         std::optional<frames::modbus::Framing> framing,
                                         const std::atomic<bool>& cancel,
                                         const frames::modbus::SplitProgress& progress) {
  frames::modbus::SplitOptions options;
  options.framing = framing;
  options.lineStarts = text.lineStarts;
  return frames::modbus::SplitCapture(text.bytes, options, cancel, progress);
}

// Reads the characters from `begin` up to `end` and splits them before returning. Reading has to
// come first, as the splitter works on the bytes and line starts it yields.
ModbusDecoding DecodeModbus(std::u16string_view text, std::size_t begin, std::size_t end,
                            std::optional<frames::modbus::Framing> framing) {
  ModbusDecoding decoding;
  decoding.text = ReadCapture(text, begin, end);
  // This flag stays false, so a split started here cannot be cancelled.
  const std::atomic<bool> never{false};
  decoding.capture = SplitCaptureText(decoding.text, framing, never);
  return decoding;
}

// Without a selection the whole text counts. Otherwise the range is half-open: a selection of 6
// characters from 10 gives 10 to 16, which fits the begin and end of DecodeModbus.
TextRange CaptureRangeOf(const TextControl& data) {
  if (data.SelLength() == 0) {
    return {0, data.Text().size()};
  }
  const auto start = static_cast<std::size_t>(data.SelStart());
  return {start, start + static_cast<std::size_t>(data.SelLength())};
}

// The column's value is the index, so the names must stand in the order of FrameColumn, and the
// column must be below kFrameColumnCount. A missing name would leave an empty one at the end
// instead of failing to compile. The views point to literals and stay valid.
std::u16string_view FrameColumnName(FrameColumn column) {
  static constexpr std::array<std::u16string_view, kFrameColumnCount> kNames = {
      u"行",   u"位置",     u"时间", u"方向",   u"事务", u"类型", u"从站",
      u"功能", u"起始地址", u"数量", u"字节数", u"数据", u"校验", u"配对"};
  return kNames[static_cast<std::size_t>(column)];
}

// Indexed like the names, so both lists have to change together. The address tip consists of two
// adjacent literals that join into one element; a comma between them would shift the tips after it
// by one.
std::u16string_view FrameColumnTip(FrameColumn column) {
  static constexpr std::array<std::u16string_view, kFrameColumnCount> kTips = {
      u"行号，配对一栏按它指向",
      u"帧的第一个字节的位置，与主窗口的“位置”一样计数",
      u"串口监视软件在行首写的时间",
      u"串口监视软件在行首写的方向：发送或接收",
      u"Modbus TCP 的事务号，响应按它与请求配对",
      u"请求、响应、异常响应；不属于任何帧的字节列为“跳过的字节”",
      u"从站地址（单元标识符）",
      u"功能码与它的名称",
      u"起始地址（从 0 起）和括号中的 4xxxx、3xxxx、0xxxx、1xxxx "
      u"编号；响应的地址来自与它配对的请求",
      u"线圈或寄存器的数量",
      u"帧中的字节数字段",
      u"帧的数据",
      u"CRC 或 LRC：✔ 正确，✘ 错误并给出帧应带的值",
      u"与之配对的请求或响应所在的行"};
  return kTips[static_cast<std::size_t>(column)];
}

// `index` must be an entry of this decoding. A column that does not apply to the entry gives an
// empty text.
std::u16string FrameCell(std::u16string_view text, const ModbusDecoding& decoding,
                         std::size_t index, FrameColumn column) {
  const Entry& entry = decoding.capture.entries[index];
  switch (column) {
    case FrameColumn::kNumber:
      return RowNumber(index);
    case FrameColumn::kPosition:
      return UnsignedToDecimalText(EntrySpan(text, decoding, index).position);
    case FrameColumn::kTime:
    case FrameColumn::kDirection: {
      // The stamp is looked up by the entry's first byte alone, so a frame that runs over several
      // lines shows the time and direction belonging to where it begins.
      const StampedLine* line = StampOf(decoding.text, entry.first);
      if (line == nullptr) {
        return {};
      }
      return column == FrameColumn::kTime
                 ? std::u16string(text.substr(line->stampAt, line->stampLength))
                 : std::u16string(DirectionName(line->direction));
    }
    case FrameColumn::kTransaction:
      return decoding.capture.framing == Framing::kTcp && entry.IsFrame()
                 ? UnsignedToDecimalText(entry.transaction)
                 : u"";
    case FrameColumn::kRole:
      return RoleText(entry);
    case FrameColumn::kUnit:
      return entry.kind == EntryKind::kSkipped ? u"" : UnsignedToDecimalText(entry.unit);
    case FrameColumn::kFunction:
      return FunctionText(decoding, index);
    case FrameColumn::kAddress: {
      const RowAddress row = AddressOf(decoding, index);
      // Tested before the address, so that an unpaired response says why it has none instead of
      // showing a blank.
      if (row.noRequest) {
        return u"无请求";
      }
      const auto base = static_cast<std::uint8_t>(entry.function & 0x7F);
      return row.address ? AddressText(*row.address, TableOf(base)) : u"";
    }
    case FrameColumn::kQuantity: {
      const RowAddress row = AddressOf(decoding, index);
      return row.quantity ? UnsignedToDecimalText(*row.quantity) : u"";
    }
    case FrameColumn::kByteCount: {
      // The same function code is laid out differently in a request and a response, so without a
      // known role no byte count field can be picked out.
      if (!entry.IsFrame() || entry.role == Role::kUnknown) {
        return {};
      }
      const auto count = frames::modbus::FieldsOf(Content(decoding, index), entry.role).byteCount;
      return count ? UnsignedToDecimalText(*count) : u"";
    }
    case FrameColumn::kData:
      return DataCell(decoding, index);
    case FrameColumn::kCheck:
      return CheckText(decoding.capture.framing, entry);
    case FrameColumn::kPair:
      return PairCell(entry);
  }
  return {};
}

// An empty text means there is no tip. The data tip is the whole text of its cell.
std::u16string FrameCellTip(const ModbusDecoding& decoding, std::size_t index, FrameColumn column) {
  const Entry& entry = decoding.capture.entries[index];
  switch (column) {
    case FrameColumn::kCheck:
      return CheckTip(decoding.capture.framing, entry);
    case FrameColumn::kData:
      return DataCell(decoding, index);
    case FrameColumn::kRole:
      if (entry.kind == EntryKind::kSkipped) {
        return u"这些字节不符合任何功能码的帧长度规则或校验码不对，未当作帧读取";
      }
      if (entry.kind == EntryKind::kCutOff) {
        return u"按功能码的规则这个帧比数据末尾剩下的字节长";
      }
      return {};
    default:
      return {};
  }
}

// Bytes and characters do not run in step, because separators and line prefixes lie between the
// bytes: in "01 03" byte 1 stands at character 3. Hence positions are looked up in the text and
// not computed.
ByteSpan EntrySpan(std::u16string_view text, const ModbusDecoding& decoding, std::size_t index) {
  const Entry& entry = decoding.capture.entries[index];
  return LocateCaptureBytes(text, decoding.text, entry.first, entry.length);
}

// One stamped line with a time, or one with a direction, is enough to show that column for the
// whole table. The transaction column depends on the framing alone.
FrameColumnsShown ColumnsShown(const ModbusDecoding& decoding) {
  FrameColumnsShown shown;
  for (const StampedLine& line : decoding.text.stamped) {
    shown.time = shown.time || line.stampLength > 0;
    shown.direction = shown.direction || line.direction != Direction::kNone;
  }
  shown.transaction = decoding.capture.framing == Framing::kTcp;
  return shown;
}

// Counts the entries in one pass, then joins the sentences that apply. Frames of unknown role are
// counted in the total alone, so requests, responses and exceptions may add up to less than it.
std::u16string ModbusSummary(std::u16string_view text, const ModbusDecoding& decoding) {
  static constexpr std::array<std::u16string_view, 3> kFramings = {u"Modbus RTU", u"Modbus TCP",
                                                                   u"Modbus ASCII"};
  std::size_t frames = 0;
  std::size_t requests = 0;
  std::size_t responses = 0;
  std::size_t exceptions = 0;
  std::size_t pairs = 0;
  std::size_t wrong = 0;
  std::size_t skippedRuns = 0;
  std::size_t skippedBytes = 0;
  std::size_t cutOff = 0;
  for (const Entry& entry : decoding.capture.entries) {
    switch (entry.kind) {
      case EntryKind::kSkipped:
        ++skippedRuns;
        skippedBytes += entry.length;
        // This continues the loop over the entries, not just the switch, which keeps skipped bytes
        // out of the frame counts below.
        continue;
      case EntryKind::kCutOff:
        ++cutOff;
        continue;
      case EntryKind::kFrame:
        break;
    }
    ++frames;
    requests += entry.role == Role::kRequest;
    responses += entry.role == Role::kResponse;
    exceptions += entry.role == Role::kException;
    // Counted from the request's side only, so a request and its response make one pair and not
    // two.
    pairs += entry.Paired() && entry.role == Role::kRequest;
    wrong += entry.check == Check::kWrong || entry.check == Check::kLengthMismatch;
  }
  // The framing's value is the index, so kFramings must keep the order of the enum.
  std::u16string summary(kFramings[static_cast<std::size_t>(decoding.capture.framing)]);
  summary += decoding.capture.recognised ? u"（自动识别）：" : u"：";
  if (frames == 0) {
    summary += u"没有找到 Modbus 帧";
  } else {
    summary += UnsignedToDecimalText(frames) + u" 帧（请求 " + UnsignedToDecimalText(requests) +
               u"，响应 " + UnsignedToDecimalText(responses) + u"，异常响应 " +
               UnsignedToDecimalText(exceptions) + u"），配对 " + UnsignedToDecimalText(pairs) +
               u" 对";
    if (wrong > 0) {
      summary += u"，校验错误 " + UnsignedToDecimalText(wrong) + u" 帧";
    }
  }
  if (skippedRuns > 0) {
    summary += u"；跳过 " + UnsignedToDecimalText(skippedRuns) + u" 处共 " +
               UnsignedToDecimalText(skippedBytes) + u" 个字节";
  }
  if (cutOff > 0) {
    summary += u"；末尾有 1 个不完整的帧";
  }
  summary += u"；读取了 " + UnsignedToDecimalText(decoding.text.bytes.size()) + u" 个字节。";
  // The three causes share stopAt, so the two with details of their own are tested first and the
  // non-hex character is what remains. Positions count from 0 and are shown from 1: a stopAt of 41
  // is reported as character 42.
  if (decoding.text.stopAt && decoding.text.ambiguousTimeLength > 0) {
    summary += u"数据读到第 " + UnsignedToDecimalText(*decoding.text.stopAt + 1) +
               u" 个字符处停止：" +
               AmbiguousTimeMessage(
                   text.substr(*decoding.text.stopAt, decoding.text.ambiguousTimeLength)) +
               u"。只读取了它之前的字节。";
  } else if (decoding.text.stopAt && decoding.text.recordMismatch) {
    summary += u"数据读到第 " + UnsignedToDecimalText(*decoding.text.stopAt + 1) +
               u" 个字符处停止：这一行的 socat 记录写明 length=" +
               UnsignedToDecimalText(decoding.text.recordMismatch->said) + u"，其后却有 " +
               UnsignedToDecimalText(decoding.text.recordMismatch->found) +
               u" 个字节。只读取了它之前的字节。";
  } else if (decoding.text.stopAt) {
    summary += u"数据在第 " + UnsignedToDecimalText(*decoding.text.stopAt + 1) + u" 个字符“" +
               convert::CharacterName(text, *decoding.text.stopAt) +
               u"”处遇到非十六进制字符，只读取了它之前的字节。";
  }
  // Not part of the chain above: an unpaired digit is reported whether or not reading stopped
  // early.
  if (decoding.text.oddDigitAt) {
    summary += u"第 " + UnsignedToDecimalText(*decoding.text.oddDigitAt + 1) +
               u" 个字符是不成对的十六进制数字，未计入。";
  }
  return summary;
}

// --- Registers ------------------------------------------------------------------

std::u16string_view RegisterColumnName(bool coils, int column) {
  // Coils have a shorter set of columns, so the column must be in range for the table that `coils`
  // selects. In the register set the multi-register types follow in groups of four byte orders:
  // FLOAT DCBA is 5 + 1 * 4 + 2 = 11. RegistersOf and ChoiceForRegisterCell compute columns in
  // this way, so the names must keep that order.
  if (coils) {
    static constexpr std::array<std::u16string_view, kCoilColumnCount> kCoilNames = {
        u"地址", u"编号", u"值", u"字节", u"位"};
    return kCoilNames[static_cast<std::size_t>(column)];
  }
  static constexpr std::array<std::u16string_view, kRegisterColumnCount> kNames = {
      u"地址",        u"编号",        u"十六进制",   u"无符号",     u"有符号",     u"DWORD ABCD",
      u"DWORD BADC",  u"DWORD DCBA",  u"DWORD CDAB", u"FLOAT ABCD", u"FLOAT BADC", u"FLOAT DCBA",
      u"FLOAT CDAB",  u"QWORD ABCD",  u"QWORD BADC", u"QWORD DCBA", u"QWORD CDAB", u"DOUBLE ABCD",
      u"DOUBLE BADC", u"DOUBLE DCBA", u"DOUBLE CDAB"};
  return kNames[static_cast<std::size_t>(column)];
}

// The first two columns mean the same in both tables and are answered before `coils` is looked at.
// From kDword on, a cell reads more than the register of its own row.
std::u16string_view RegisterColumnTip(bool coils, int column) {
  if (column == 0) {
    return u"从 0 起的地址；没有配对请求的响应只有相对序号（+0、+1 …）";
  }
  if (column == 1) {
    return u"0xxxx 线圈、1xxxx 离散输入、3xxxx 输入寄存器、4xxxx 保持寄存器，从 1 起";
  }
  if (coils) {
    return column == 2   ? u"线圈或离散输入的状态：1 为 ON，0 为 OFF"
           : column == 3 ? u"它所在的字节"
                         : u"它在字节中的位，最低位为 0";
  }
  if (column < static_cast<int>(RegisterColumn::kDword)) {
    return u"这个寄存器（WORD，高字节在前）";
  }
  return u"从这个寄存器起的两个（DWORD、FLOAT）或四个（QWORD、DOUBLE）寄存器，"
         u"按高低位反转的顺序读，与“全部读数”显示的一样";
}

namespace {

// Which table the values are in, in words.
std::u16string_view TableName(Table table) {
  switch (table) {
    case Table::kCoils:
      return u"线圈";
    case Table::kDiscreteInputs:
      return u"离散输入";
    case Table::kInputRegisters:
      return u"输入寄存器";
    case Table::kHoldingRegisters:
      break;
  }
  return u"保持寄存器";
}

// Names the row, the number of values and their table, then says where the addresses come from.
std::u16string Caption(std::size_t entry, const Entry& frame, const ValueBlock& block) {
  std::u16string caption =
      u"第 " + RowNumber(entry) + u" 行" + (frame.role == Role::kRequest ? u"请求" : u"响应") +
      u"的 " + UnsignedToDecimalText(block.count) + u" 个" + std::u16string(TableName(block.table));
  switch (block.source) {
    case AddressSource::kFrame:
    case AddressSource::kRequest:
      // The last address is inclusive: start 10 with 3 values gives 10–12. An empty block has no
      // last address, and with start 0 the unsigned subtraction would wrap to 4294967295.
      if (block.start && block.count > 0) {
        const std::uint32_t last = *block.start + block.count - 1u;
        caption += u"，地址 " + UnsignedToDecimalText(*block.start) + u"–" +
                   UnsignedToDecimalText(last) + u"（" +
                   frames::modbus::ReferenceNumber(block.table, *block.start) + u"–" +
                   frames::modbus::ReferenceNumber(block.table, last) + u"）";
      }
      if (block.source == AddressSource::kRequest) {
        caption += u"，地址来自第 " + RowNumber(frame.pair) + u" 行的请求";
      }
      break;
    case AddressSource::kNoRequest:
      caption += u"：没有与它配对的请求，地址未知，只列出相对序号";
      break;
    case AddressSource::kFifo:
      caption += u"：FIFO 队列中的值，没有各自的地址";
      break;
  }
  return caption;
}

// The bytes are put in the chosen order before they are read, so ReadingText needs to know nothing
// of byte orders.
std::u16string Reading(ReadingRow row, std::u16string_view digits, int order, char16_t separator) {
  return ReadingText(row, RearrangeByteGroups(std::u16string(digits), order), separator);
}

}  // namespace

// Builds the rows in one of three ways, by the form of the block: one row per bit, one row for a
// single coil's word, or one row per register with its wider readings. An entry without values
// gives a table with a caption and no rows. Each row also keeps the captured bytes behind its
// cells, from which ChoiceForRegisterCell finds what to select.
RegisterTable RegistersOf(const ModbusDecoding& decoding, std::size_t entry, char16_t separator) {
  RegisterTable table;
  const Entry& frame = decoding.capture.entries[entry];
  table.ascii = decoding.capture.framing == Framing::kAscii;
  const std::optional<ValueBlock> block =
      frames::modbus::ValuesOf(decoding.text.bytes, decoding.capture, entry);
  if (!block) {
    table.caption = u"第 " + RowNumber(entry) + u" 行没有寄存器或线圈的值";
    return table;
  }
  table.caption = Caption(entry, frame, *block);
  const FrameContent content = Content(decoding, entry);
  // The block's values lie in it.
  const frames::modbus::ByteView unit = content.Unit();
  const Framing framing = decoding.capture.framing;
  // Rows count up from the block's start. Without a start the first cell holds the relative
  // number, such as "+3", and no reference number can be formed.
  const auto addressCells = [&](RegisterRow& row, std::size_t index) {
    if (block->start) {
      const std::uint32_t address = *block->start + static_cast<std::uint32_t>(index);
      row.cells[0] = UnsignedToDecimalText(address);
      row.cells[1] = frames::modbus::ReferenceNumber(block->table, address);
    } else {
      row.cells[0] = u"+" + UnsignedToDecimalText(index);
      row.cells[1] = u"—";
    }
  };
  if (block->form == ValueForm::kBits) {
    table.coils = true;
    // Bits are taken from the lowest of each byte up: bit 10 is bit 2 of the second byte, so 0x04
    // there reads as 1. The loop ends at the count, so with 10 values the upper six bits of the
    // second byte are padding and are not listed.
    for (std::size_t bit = 0; bit < block->count; ++bit) {
      RegisterRow row;
      addressCells(row, bit);
      const std::size_t offset = block->offset + bit / 8;
      const std::uint8_t byte = unit[offset];
      row.cells[2] = (byte >> (bit % 8) & 1) != 0 ? u"1" : u"0";
      row.cells[3] = convert::HexPairText(byte);
      row.cells[4] = UnsignedToDecimalText(bit % 8);
      // The offset counts bytes of the unit, and RangeOf turns it into captured bytes. The framing
      // is needed because in ASCII each unit byte is captured as two characters.
      row.ranges[0] = frames::modbus::RangeOf(framing, frame, offset, 1);
      table.rows.push_back(std::move(row));
    }
    return table;
  }
  if (block->form == ValueForm::kCoilWord) {
    // Tested before the word is read, as an empty block has no two bytes to read.
    if (block->count == 0) {
      return table;
    }
    RegisterRow row;
    addressCells(row, 0);
    // High byte first: FF 00 gives 0xFF00, which is ON. 0x0000 is OFF, and other words are shown
    // as invalid. table.coils stays false here, so the state stands in the fourth column of the
    // register layout.
    const std::uint16_t word =
        static_cast<std::uint16_t>(unit[block->offset] << 8 | unit[block->offset + 1]);
    row.cells[2] = convert::CompactHexText(unit.subspan(block->offset, 2));
    row.cells[3] = word == 0xFF00 ? u"ON" : word == 0 ? u"OFF" : u"无效值";
    row.ranges[0] = frames::modbus::RangeOf(framing, frame, block->offset, 2);
    table.rows.push_back(std::move(row));
    return table;
  }
  // The whole block is turned into digits once, four to a register, and the readings below are
  // slices of it. The views taken in the loop point into this string.
  const std::u16string digits =
      convert::CompactHexText(unit.subspan(block->offset, 2 * std::size_t{block->count}));
  for (std::size_t index = 0; index < block->count; ++index) {
    RegisterRow row;
    addressCells(row, index);
    const std::u16string_view word = std::u16string_view(digits).substr(4 * index, 4);
    row.cells[2] = std::u16string(word);
    row.cells[3] = ReadingText(ReadingRow::kWordUnsigned, word, separator);
    row.cells[4] = ReadingText(ReadingRow::kWordSigned, word, separator);
    const std::size_t offset = block->offset + 2 * index;
    row.ranges[0] = frames::modbus::RangeOf(framing, frame, offset, 2);
    // Registers from this one to the end of the block. Of 5 registers, the one at index 1 has 4
    // left and gets all readings, index 2 has 3 left and gets only the two-register ones, and the
    // last gets neither. The cells not reached stay empty.
    const std::size_t left = block->count - index;
    for (int order = 0; order < kReadingOrderCount; ++order) {
      // The four byte orders of a type stand side by side, so the order is added to the type's
      // first column.
      const auto column = [order](RegisterColumn first) {
        return static_cast<std::size_t>(static_cast<int>(first) + order);
      };
      if (left >= 2) {
        // Every register starts a pair of its own, so the pairs of neighbouring rows overlap: rows
        // 0 and 1 both read register 1.
        const std::u16string_view pair = std::u16string_view(digits).substr(4 * index, 8);
        row.cells[column(RegisterColumn::kDword)] =
            Reading(ReadingRow::kDwordUnsigned, pair, order, separator);
        row.cells[column(RegisterColumn::kFloat)] =
            Reading(ReadingRow::kFloat, pair, order, separator);
      }
      if (left >= 4) {
        const std::u16string_view four = std::u16string_view(digits).substr(4 * index, 16);
        row.cells[column(RegisterColumn::kQword)] =
            Reading(ReadingRow::kQwordUnsigned, four, order, separator);
        row.cells[column(RegisterColumn::kDouble)] =
            Reading(ReadingRow::kDouble, four, order, separator);
      }
    }
    // Ranges 0, 1 and 2 cover one, two and four registers. One that is not set must keep the
    // length 0, by which ChoiceForRegisterCell knows an empty cell.
    if (left >= 2) {
      row.ranges[1] = frames::modbus::RangeOf(framing, frame, offset, 4);
    }
    if (left >= 4) {
      row.ranges[2] = frames::modbus::RangeOf(framing, frame, offset, 8);
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

// Finds the characters to select for a cell and the reading options to go with them. No result
// means that the cell stands for no bytes; a result with empty options means that the bytes can be
// selected but no reading is set.
std::optional<RegisterChoice> ChoiceForRegisterCell(std::u16string_view text,
                                                    const ModbusDecoding& decoding,
                                                    const RegisterTable& table, int row,
                                                    int column) {
  // A negative row is ruled out before the cast, which would turn it into a huge index.
  if (row < 0 || static_cast<std::size_t>(row) >= table.rows.size() || column < 0) {
    return std::nullopt;
  }
  const RegisterRow& values = table.rows[static_cast<std::size_t>(row)];
  // Which of the ranges the column reads, and the options it stands for.
  std::size_t range = 0;
  std::optional<ReadingChoice> options;
  if (table.coils) {
    options = ReadingChoice{kBit, std::nullopt, std::nullopt};
  } else if (column < static_cast<int>(RegisterColumn::kDword)) {
    // The address, reference number and hex columns leave the sign open; only the unsigned and
    // signed columns decide it.
    options = ReadingChoice{kWord, 0, std::nullopt};
    if (column == static_cast<int>(RegisterColumn::kUnsigned)) {
      options->chkIsSign = false;
    } else if (column == static_cast<int>(RegisterColumn::kSigned)) {
      options->chkIsSign = true;
    }
  } else if (column < kRegisterColumnCount) {
    // Undoes the column arithmetic of RegistersOf: column 11 is 6 past kDword, so group 1 and
    // order 2, which is FLOAT DCBA. Groups 0 and 1 span two registers and use range 1, the later
    // ones span four and use range 2.
    const int group = (column - static_cast<int>(RegisterColumn::kDword)) / kReadingOrderCount;
    const int order = (column - static_cast<int>(RegisterColumn::kDword)) % kReadingOrderCount;
    range = group < 2 ? 1 : 2;
    // QWORD and DOUBLE the window cannot read itself: only 全部读数 shows them.
    if (group == 0) {
      options = ChoiceForCell({ReadingRow::kDwordUnsigned, order});
    } else if (group == 1) {
      options = ChoiceForCell({ReadingRow::kFloat, order});
    }
  } else {
    return std::nullopt;
  }
  const CaptureRange bytes = values.ranges[range];
  // Too few registers follow for this type, as in a DWORD column of the last row, so the cell is
  // empty and there is nothing to select.
  if (bytes.length == 0) {
    return std::nullopt;
  }
  // An ASCII frame's values are characters: STRING shows them as they read.
  if (table.ascii) {
    // This replaces whatever was chosen above, so in ASCII framing even the four-register columns
    // get an option.
    options = ReadingChoice{kString, std::nullopt, std::nullopt};
  }
  return RegisterChoice{LocateCaptureBytes(text, decoding.text, bytes.first, bytes.length),
                        options};
}

// Gives entry indices in capture order. Requests that carry values to write are left out, and the
// role is tested first so that ValuesOf runs for responses only.
std::vector<std::size_t> ResponsesWithValues(const ModbusDecoding& decoding) {
  std::vector<std::size_t> responses;
  for (std::size_t entry = 0; entry < decoding.capture.entries.size(); ++entry) {
    if (decoding.capture.entries[entry].role == Role::kResponse &&
        frames::modbus::ValuesOf(decoding.text.bytes, decoding.capture, entry)) {
      responses.push_back(entry);
    }
  }
  return responses;
}

// Gives the values of RegistersOf as numbers, each with its place in the text. An entry without
// values comes back with its index set and no registers.
PlacedResponse PlaceResponse(std::u16string_view text, const ModbusDecoding& decoding,
                             std::size_t entry) {
  PlacedResponse placed;
  placed.entry = entry;
  const std::optional<ValueBlock> block =
      frames::modbus::ValuesOf(decoding.text.bytes, decoding.capture, entry);
  if (!block) {
    return placed;
  }
  placed.table = block->table;
  placed.source = block->source;
  const Entry& frame = decoding.capture.entries[entry];
  const FrameContent content = Content(decoding, entry);
  const frames::modbus::ByteView unit = content.Unit();
  for (std::uint32_t index = 0; index < block->count; ++index) {
    PlacedRegister value;
    value.index = index;
    // Without a known start the address stays empty, and `index` alone tells the values apart.
    if (block->start) {
      value.address = *block->start + index;
    }
    std::size_t offset = block->offset + 2 * std::size_t{index};
    std::size_t width = 2;
    // Eight bits share a byte, so their values get the same span: index 9 is bit 1 of the second
    // byte. Registers and coil words take two bytes each.
    if (block->form == ValueForm::kBits) {
      offset = block->offset + index / 8;
      width = 1;
      value.value = unit[offset] >> (index % 8) & 1;
    } else {
      value.value = static_cast<std::uint16_t>(unit[offset] << 8 | unit[offset + 1]);
      if (block->form == ValueForm::kCoilWord) {
        // A coil's word is reduced to its state, so that it compares with values read as bits:
        // 0xFF00 becomes 1 and any other word 0.
        value.value = value.value == 0xFF00 ? 1 : 0;
      }
    }
    const CaptureRange range =
        frames::modbus::RangeOf(decoding.capture.framing, frame, offset, width);
    value.span = LocateCaptureBytes(text, decoding.text, range.first, range.length);
    placed.registers.push_back(value);
  }
  return placed;
}

}  // namespace analysis
