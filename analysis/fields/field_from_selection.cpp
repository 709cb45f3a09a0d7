/*
 * Turns the selection in the data text into a field, or into a message saying why it cannot. Both
 * entry points trim the selection, require a chosen type, map the selected characters to whole
 * bytes and hand position and count to FieldOfBytes, which applies the window's options. For
 * lines, the bytes are found by decoding the selection's line alone; for registers, by searching
 * the character spans stored with the frames. The checks build on each other, so their order
 * matters.
 */
#include "analysis/fields/field_from_selection.h"

#include <algorithm>

#include "analysis/dump_text.h"
#include "analysis/fields/line_frames.h"
#include "analysis/line_prefix.h"
#include "convert/integer_text.h"

namespace analysis {
namespace {

using frames::fields::Field;
using frames::fields::FieldType;

using convert::UnsignedToDecimalText;

// Both entry points refuse an empty result before they call FieldOfBytes, which dereferences it
// unchecked.
std::optional<FieldType> TypeOfOption(int radioType) {
  switch (radioType) {
    case kBit:
      return FieldType::kBit;
    case kByte:
      return FieldType::kByte;
    case kWord:
      return FieldType::kWord;
    case kDword:
      return FieldType::kDword;
    case kFloat:
      return FieldType::kFloat;
    case kString:
      return FieldType::kString;
    default:
      return std::nullopt;
  }
}

// Counting starts one past the number of names, so a lower gap is not filled: with only "字段2"
// taken, 2 is tried first and the result is "字段3". It ends after at most one try more than there
// are names.
std::u16string FreeName(const std::vector<std::u16string>& names) {
  for (std::size_t number = names.size() + 1;; ++number) {
    std::u16string name = u"字段" + UnsignedToDecimalText(number);
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      return name;
    }
  }
}

// Where each digit of the frame's bytes stands: two per byte.
std::vector<std::size_t> DigitPositions(std::u16string_view text, const FrameRecord& frame) {
  std::vector<std::size_t> digits;
  // Stopping at two digits per whole byte leaves out a lone last digit and any text after the
  // bytes. For "01 0A" the result is 0, 1, 3, 4.
  for (std::size_t at = frame.firstChar;
       at < text.size() && digits.size() < 2 * std::size_t{frame.byteCount}; ++at) {
    if (convert::IsHexDigit(text[at])) {
      digits.push_back(at);
    }
  }
  return digits;
}

FieldFromSelection Refused(std::u16string message) {
  return {std::nullopt, std::move(message)};
}

// The selection without the spaces and line breaks around it.
struct Trimmed {
  std::size_t start = 0;
  std::size_t end = 0;
};

std::optional<Trimmed> TrimmedSelection(const WindowState& state) {
  const std::u16string_view text = state.txtData.Text();
  std::size_t start = static_cast<std::size_t>(state.txtData.SelStart());
  std::size_t end = start + static_cast<std::size_t>(state.txtData.SelLength());
  while (start < end && IsDumpSeparator(text[start])) {
    ++start;
  }
  while (end > start && IsDumpSeparator(text[end - 1])) {
    --end;
  }
  // A selection of separators alone counts as none, so callers may rely on at least one character
  // and on end - 1 being valid.
  return start == end ? std::nullopt : std::optional<Trimmed>(Trimmed{start, end});
}

// The field of `count` selected bytes at `at` read under the window's options.
FieldFromSelection FieldOfBytes(const WindowState& state, std::uint32_t at, std::size_t count,
                                const std::vector<std::u16string>& names) {
  const FieldType type = *TypeOfOption(state.radioType);
  Field field = frames::fields::WithType(Field{}, type);
  const std::u16string typeName(frames::fields::TypeName(type));
  // A type of fixed length needs exactly that many bytes; bits and strings take their length from
  // the selection, up to a limit.
  if (const std::optional<std::uint32_t> fixed = frames::fields::FixedLength(type)) {
    if (count != *fixed) {
      return Refused(u"选区有 " + UnsignedToDecimalText(count) + u" 个字节，" + typeName + u" 读 " +
                     UnsignedToDecimalText(*fixed) + u" 个字节");
    }
  } else {
    const std::uint32_t most =
        type == FieldType::kBit ? frames::fields::kMaxBitBytes : frames::fields::kMaxStringBytes;
    if (count > most) {
      return Refused(u"选区有 " + UnsignedToDecimalText(count) + u" 个字节，" + typeName +
                     u" 最多读 " + UnsignedToDecimalText(most) + u" 个字节");
    }
    field.length = static_cast<std::uint32_t>(count);
  }
  field.name = FreeName(names);
  field.at = at;
  // Asked only once the length is set, because the answer depends on it; otherwise the order stays
  // as WithType left it.
  if (frames::fields::OrderApplies(field.type, field.length)) {
    field.order = state.radioRev;
  }
  // The window reads every DWORD signed, whatever its box says.
  field.isSigned = type == FieldType::kDword || (frames::fields::HasSign(type) && state.chkIsSign);
  return {std::move(field), {}};
}

}  // namespace

FieldFromSelection MakeFieldFromSelection(const WindowState& state,
                                          const std::vector<std::u16string>& names) {
  const std::u16string_view text = state.txtData.Text();
  const std::optional<Trimmed> selection = TrimmedSelection(state);
  if (!selection) {
    return Refused(u"先在数据文本中选中要作为字段的字节");
  }
  std::size_t start = selection->start;
  std::size_t end = selection->end;
  if (SelectedLines(text, start, end - start)) {
    return Refused(u"选区跨越了多行：字段只能取一行之内的字节");
  }
  if (!TypeOfOption(state.radioType)) {
    return Refused(u"没有选择数据类型");
  }
  // The line alone: positions from here on count from its start.
  std::size_t lineStart = start;
  // Stopping at either break character keeps both halves of a "\r\n" out of the line.
  while (lineStart > 0 && text[lineStart - 1] != u'\n' && text[lineStart - 1] != u'\r') {
    --lineStart;
  }
  std::size_t lineEnd = end;
  while (lineEnd < text.size() && text[lineEnd] != u'\n' && text[lineEnd] != u'\r') {
    ++lineEnd;
  }
  const std::u16string_view lineText = text.substr(lineStart, lineEnd - lineStart);
  start -= lineStart;
  end -= lineStart;
  const FieldFrames line = DecodeLineFrames(lineText);
  if (line.frames.empty()) {
    return Refused(u"这一行没有可读的字节");
  }
  const FrameRecord& frame = line.frames.front();
  // Must come before the digits are looked up: none of such a line is read, so digits.back() would
  // have nothing to return.
  if (frame.problem == FrameProblem::kAmbiguousTime) {
    return Refused(u"这一行" + AmbiguousTimeMessage(line.firstAmbiguousTime));
  }
  if (start < frame.firstChar) {
    return Refused(u"选区从本行的时间戳或方向标记开始，不是帧的字节");
  }
  const std::vector<std::size_t> digits = DigitPositions(lineText, frame);
  // The positions ascend, so the last one is the second digit of the last whole byte; a selection
  // starting beyond it holds no byte of the frame.
  if (start > digits.back()) {
    return Refused(frame.problem == FrameProblem::kNone
                       ? u"选区在本行的字节之后"
                       : u"选区在本行读取停止处（第 " + UnsignedToDecimalText(frame.problemColumn) +
                             u" 列）之后");
  }
  const auto first = std::find(digits.begin(), digits.end(), start);
  const auto last = std::find(digits.begin(), digits.end(), end - 1);
  // Even indexes are first digits of bytes and odd ones second digits. An end that falls on no
  // digit of the frame is not found and is refused here too.
  if (first == digits.end() || last == digits.end() || (first - digits.begin()) % 2 != 0 ||
      (last - digits.begin()) % 2 != 1) {
    return Refused(u"选区应从一个字节的第一个数字起，到一个字节的第二个数字止");
  }
  const auto firstByte = static_cast<std::size_t>(first - digits.begin()) / 2;
  // In "01 0A 1B", selecting "0A 1B" gives digit indexes 2 and 5: first byte 1, count (5 - 2 + 1)
  // / 2 = 2.
  const std::size_t count = static_cast<std::size_t>(last - first + 1) / 2;
  return FieldOfBytes(state, static_cast<std::uint32_t>(firstByte), count, names);
}

// Positions stay those of the whole data text, as byteChars holds them. Both searches need sorted
// input: the spans by start, the frames by byteStart.
FieldFromSelection MakeRegisterFieldFromSelection(const WindowState& state,
                                                  const FieldFrames& frames,
                                                  const std::vector<std::u16string>& names) {
  const std::optional<Trimmed> selection = TrimmedSelection(state);
  if (!selection) {
    return Refused(u"先在数据文本中选中要作为字段的字节");
  }
  if (!TypeOfOption(state.radioType)) {
    return Refused(u"没有选择数据类型");
  }
  const std::vector<CharSpan>& chars = frames.byteChars;
  // The bytes whose digits the selection's first and last characters are in.
  const auto containing = [&chars](std::size_t at) -> std::optional<std::size_t> {
    // Finds the last span starting at or before the character, then checks that it reaches that
    // far. With spans at 0 and 3, each 2 long, character 4 is in byte 1 and character 2 in none.
    const auto after = std::upper_bound(
        chars.begin(), chars.end(), at,
        [](std::size_t value, const CharSpan& span) { return value < span.start; });
    if (after == chars.begin() || at >= (after - 1)->start + (after - 1)->length) {
      return std::nullopt;
    }
    return static_cast<std::size_t>(after - 1 - chars.begin());
  };
  const std::optional<std::size_t> first = containing(selection->start);
  const std::optional<std::size_t> last = containing(selection->end - 1);
  if (!first || !last) {
    return Refused(u"选区不在 Modbus 帧窗口读出的响应的寄存器值中");
  }
  // Being inside a byte is not enough: a selection that cuts one in half is refused.
  if (chars[*first].start != selection->start ||
      chars[*last].start + chars[*last].length != selection->end) {
    return Refused(u"选区应从一个字节的第一个数字起，到一个字节的第二个数字止");
  }
  // The frame is the last one starting at or before the first byte: with frames starting at bytes
  // 0, 4 and 8, byte 5 belongs to the second.
  const auto frame = std::upper_bound(frames.frames.begin(), frames.frames.end(), *first,
                                      [](std::size_t byte, const FrameRecord& record) {
                                        return byte < record.byteStart;
                                      }) -
                     1;
  if (*last >= std::size_t{frame->byteStart} + frame->byteCount) {
    return Refused(u"选区跨越了多个响应：字段只能取一个响应之内的字节");
  }
  const std::size_t offset = *first - frame->byteStart;
  // Only the start must fall on a register; the byte count is left to the type's own check.
  if (offset % 2 != 0) {
    return Refused(u"选区应从一个寄存器的高字节起：字段按寄存器地址定位");
  }
  // Two bytes make one register: offset 6 in a frame whose first address is 100 gives position
  // 103.
  return FieldOfBytes(state, frame->firstAddress + static_cast<std::uint32_t>(offset / 2),
                      *last - *first + 1, names);
}

}  // namespace analysis
