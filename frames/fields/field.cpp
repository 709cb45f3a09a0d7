/*
 * Holds the rules for which settings a field's type allows, and applies them in two ways. WithType
 * adjusts a field to a new type by dropping or clamping what no longer fits, while FieldProblem
 * and ListProblem change nothing and return the first problem as a message to show, or none. Both
 * rest on the same small predicates (FixedLength, OrderApplies, HasSign, NameableBits), so a new
 * type has to be settled there first. BitNamesText and ParseBitNames turn the names of bits into
 * one line of text and back.
 */
#include "frames/fields/field.h"

#include <algorithm>
#include <limits>

#include "convert/integer_text.h"

namespace frames::fields {
namespace {

constexpr std::uint32_t kMaxRegister = 0xFFFF;

bool IsControl(char16_t c) {
  return c < 0x20 || c == 0x7F;
}

bool HasControl(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), IsControl);
}

bool IsNameSeparator(char16_t c) {
  // The characters that ParseBitNames splits at; BitNamesProblem refuses them inside a name,
  // because such a name would be cut in two when its text is read back.
  return c == u';' || c == u'；' || c == u'\r' || c == u'\n';
}

using convert::UnsignedToDecimalText;

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) {
    text.remove_suffix(1);
  }
  return text;
}

std::optional<std::u16string> LengthProblem(const Field& field) {
  // TypeName indexes a table without a check, so the caller must have found the type valid;
  // FieldProblem does that just before it calls here.
  const std::u16string type(TypeName(field.type));
  if (const std::optional<std::uint32_t> fixed = FixedLength(field.type)) {
    if (field.length != *fixed) {
      return type + u" 的长度必须是 " + UnsignedToDecimalText(*fixed) + u" 个字节";
    }
    return std::nullopt;
  }
  const std::uint32_t most = field.type == FieldType::kBit   ? kMaxBitBytes
                             : field.type == FieldType::kBcd ? kMaxBcdBytes
                                                             : kMaxStringBytes;
  if (field.length < 1 || field.length > most) {
    return type + u" 的长度必须是 1 到 " + UnsignedToDecimalText(most) + u" 个字节";
  }
  return std::nullopt;
}

std::optional<std::u16string> BitNamesProblem(const Field& field) {
  if (field.bitNames.empty()) {
    return std::nullopt;
  }
  // The position in bitNames is the bit's number, so the size of the list, unnamed entries
  // included, must stay within the type's bits.
  const std::size_t bits = NameableBits(field.type);
  if (bits == 0) {
    return u"只有 BYTE 和 WORD 的位可以命名";
  }
  if (field.bitNames.size() > bits) {
    return std::u16string(TypeName(field.type)) + u" 只有 " + UnsignedToDecimalText(bits) +
           u" 位（0 到 " + UnsignedToDecimalText(bits - 1) + u"）";
  }
  for (const std::u16string& name : field.bitNames) {
    if (HasControl(name) || std::any_of(name.begin(), name.end(), IsNameSeparator)) {
      return u"位名称“" + name + u"”含分号或控制字符";
    }
  }
  // A list whose names are all empty does not count as flags, so it leaves scale, offset and sign
  // free.
  if (HasFlags(field) && (IsScaled(field) || field.isSigned)) {
    return u"有位名称的字段读作位名称，不能再设系数、偏移或有符号";
  }
  return std::nullopt;
}

}  // namespace

std::u16string_view TypeName(FieldType type) {
  // The table must list the names in the order of the enumerators; TypeNamed relies on the same
  // order when it casts an index back to a type.
  return kFieldTypeNames[static_cast<std::size_t>(type)];
}

std::optional<FieldType> TypeNamed(std::u16string_view name) {
  for (std::size_t index = 0; index < kFieldTypeNames.size(); ++index) {
    if (kFieldTypeNames[index] == name) {
      return static_cast<FieldType>(index);
    }
  }
  return std::nullopt;
}

std::optional<std::uint32_t> FixedLength(FieldType type) {
  switch (type) {
    case FieldType::kByte:
      return 1;
    case FieldType::kWord:
      return 2;
    case FieldType::kDword:
    case FieldType::kFloat:
      return 4;
    case FieldType::kQword:
    case FieldType::kDouble:
      return 8;
    case FieldType::kBit:
    case FieldType::kString:
    case FieldType::kBcd:
      // These types take a length of the user's choice. They are listed instead of left to a
      // default, so a compiler that checks switches over enums can point out a new type.
      break;
  }
  return std::nullopt;
}

bool IsNumeric(FieldType type) {
  return type != FieldType::kBit && type != FieldType::kString;
}

bool HasSign(FieldType type) {
  return type == FieldType::kByte || type == FieldType::kWord || type == FieldType::kDword ||
         type == FieldType::kQword;
}

bool OrderApplies(FieldType type, std::uint32_t length) {
  // BCD counts as numeric, so its order depends on the length: 4 bytes can take one, 3 bytes
  // cannot.
  return IsNumeric(type) && (length == 2 || length == 4 || length == 8);
}

std::size_t NameableBits(FieldType type) {
  return type == FieldType::kByte ? 8 : type == FieldType::kWord ? 16 : 0;
}

bool HasFlags(const Field& field) {
  return std::any_of(field.bitNames.begin(), field.bitNames.end(),
                     [](const std::u16string& name) { return !name.empty(); });
}

bool IsScaled(const Field& field) {
  return !field.scale.IsOne() || !field.offset.IsZero();
}

// Takes the field by value and returns the adjusted copy, so the caller's field stays as it was. A
// signed WORD with bit names that becomes BCD keeps its length of 2 and its byte order, and loses
// its sign and its names.
Field WithType(Field field, FieldType type) {
  field.type = type;
  if (const std::optional<std::uint32_t> fixed = FixedLength(type)) {
    field.length = *fixed;
  } else if (type == FieldType::kString) {
    field.length = std::clamp(field.length, 1u, kMaxStringBytes);
  } else {
    field.length = std::clamp(field.length, 1u, kMaxBitBytes);
  }
  // Has to follow the length step, since whether an order applies depends on the new length and
  // not the old one.
  if (!OrderApplies(type, field.length)) {
    field.order = 0;
  }
  if (!HasSign(type)) {
    field.isSigned = false;
  }
  if (NameableBits(type) == 0) {
    field.bitNames.clear();
  } else if (field.bitNames.size() > NameableBits(type)) {
    // Cuts the names of the high bits: a WORD with 16 entries that becomes a BYTE keeps those of
    // bits 0 to 7.
    field.bitNames.resize(NameableBits(type));
  }
  if (!IsNumeric(type)) {
    field.scale = Decimal::One();
    field.offset = {};
  }
  return field;
}

// The order of the checks matters: the type is validated before it is used to look up a name, and
// the length before it is used in the position check. Only the first problem is returned, so a
// field may have others once that one is corrected.
std::optional<std::u16string> FieldProblem(const Field& field, Addressing addressing) {
  if (field.name.empty()) {
    return u"名称为空";
  }
  if (HasControl(field.name)) {
    return u"名称含控制字符";
  }
  if (static_cast<std::size_t>(field.type) >= kFieldTypeNames.size()) {
    return u"类型无效";
  }
  if (std::optional<std::u16string> problem = LengthProblem(field)) {
    return problem;
  }
  if (addressing == Addressing::kRegister && field.at > kMaxRegister) {
    return u"寄存器地址必须在 0 到 65535 之间";
  }
  // Subtracting from the limit keeps the test itself from wrapping, as a 32-bit sum of position
  // and length could. With a length of 4 the last position allowed is 4294967291.
  if (field.at > std::numeric_limits<std::uint32_t>::max() - field.length) {
    return u"位置太大：字段超出 4294967295 字节";
  }
  if (field.order < 0 || field.order >= static_cast<int>(kOrderNames.size())) {
    return u"字节序无效";
  }
  if (field.order != 0 && !OrderApplies(field.type, field.length)) {
    return u"字节序只用于 2、4、8 个字节的数值，" + std::u16string(TypeName(field.type)) +
           u" 只能是 ABCD";
  }
  if (field.isSigned && !HasSign(field.type)) {
    return u"只有 BYTE、WORD、DWORD、QWORD 有符号之分";
  }
  if (!IsNumeric(field.type) && IsScaled(field)) {
    return std::u16string(TypeName(field.type)) + u" 不是数值，不能设系数或偏移";
  }
  if (HasControl(field.unit)) {
    return u"单位含控制字符";
  }
  return BitNamesProblem(field);
}

std::optional<std::u16string> ListProblem(const FieldList& list) {
  for (std::size_t index = 0; index < list.fields.size(); ++index) {
    const Field& field = list.fields[index];
    if (std::optional<std::u16string> problem = FieldProblem(field, list.addressing)) {
      return u"字段 " + UnsignedToDecimalText(index + 1) +
             (field.name.empty() ? u"" : u"（" + field.name + u"）") + u"：" + *problem;
    }
    // Looks only at earlier fields, so a pair is compared once and the message names the first
    // holder of the name before the second. Names must match exactly, case included. The work
    // grows with the square of the number of fields.
    for (std::size_t before = 0; before < index; ++before) {
      if (list.fields[before].name == field.name) {
        return u"字段 " + UnsignedToDecimalText(before + 1) + u" 和字段 " +
               UnsignedToDecimalText(index + 1) + u" 都叫“" + field.name + u"”";
      }
    }
  }
  return std::nullopt;
}

std::u16string FieldHeader(const Field& field) {
  return field.unit.empty() ? field.name : field.name + u"（" + field.unit + u"）";
}

std::u16string BitNamesText(const std::vector<std::u16string>& names) {
  std::u16string text;
  for (std::size_t bit = 0; bit < names.size(); ++bit) {
    if (names[bit].empty()) {
      // Unnamed bits are skipped, and the number written keeps the positions of the others: "A",
      // "", "B" gives "0=A; 2=B".
      continue;
    }
    text += text.empty() ? u"" : u"; ";
    text += UnsignedToDecimalText(bit) + u"=" + names[bit];
  }
  return text;
}

// Cuts the text at separators and reads each piece as a bit number, an equals sign and a name.
// Pieces may come in any order, and empty ones are skipped, so CR LF or a separator at the end
// does no harm. The first bad piece ends the parse with a message and no names.
BitNamesParse ParseBitNames(std::u16string_view text, std::size_t bits) {
  std::vector<std::u16string> names;
  // Past this check, zero bits can only come with blank text, so the bits - 1 in the range message
  // below does not wrap.
  if (bits == 0 && !Trimmed(text).empty()) {
    return {std::nullopt, u"只有 BYTE 和 WORD 的位可以命名"};
  }
  while (!text.empty()) {
    const std::size_t end = std::find_if(text.begin(), text.end(), IsNameSeparator) - text.begin();
    const std::u16string_view part = Trimmed(text.substr(0, end));
    // Without a separator, end is the size of the text, and the min keeps the removal from running
    // one past it.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (part.empty()) {
      continue;
    }
    // Splits at the first equals sign, ASCII or full width, so a later one belongs to the name:
    // "0=a=b" names bit 0 "a=b".
    const std::size_t equals = part.find_first_of(u"=＝");
    const std::u16string_view number = Trimmed(part.substr(0, equals));
    // At most two digits are taken, so the number stays below 100; "007" is refused for its form,
    // not its range.
    const bool digits = !number.empty() && number.size() <= 2 &&
                        std::all_of(number.begin(), number.end(),
                                    [](char16_t c) { return c >= u'0' && c <= u'9'; });
    if (equals == std::u16string_view::npos || !digits) {
      return {std::nullopt, u"“" + std::u16string(part) + u"”不是“位号=名称”，例如 0=过温; 1=欠压"};
    }
    std::size_t bit = 0;
    for (const char16_t c : number) {
      bit = bit * 10 + static_cast<std::size_t>(c - u'0');
    }
    if (bit >= bits) {
      return {std::nullopt, u"位号 " + UnsignedToDecimalText(bit) + u" 超出 0 到 " +
                                UnsignedToDecimalText(bits - 1)};
    }
    const std::u16string_view name = Trimmed(part.substr(equals + 1));
    if (std::any_of(name.begin(), name.end(), IsControl)) {
      return {std::nullopt, u"位 " + UnsignedToDecimalText(bit) + u" 的名称含控制字符"};
    }
    if (names.size() <= bit) {
      // Grows the list just far enough, with empty entries for the bits between: "3=X" alone makes
      // four entries.
      names.resize(bit + 1);
    }
    // Only a bit that already has a name counts as named twice; "0=; 0=X" passes, since the first
    // piece left the entry empty.
    if (!names[bit].empty()) {
      return {std::nullopt, u"位 " + UnsignedToDecimalText(bit) + u" 命名了两次"};
    }
    names[bit] = std::u16string(name);
  }
  // Unnamed bits at the end are no names.
  while (!names.empty() && names.back().empty()) {
    names.pop_back();
  }
  return {std::move(names), {}};
}

}  // namespace frames::fields
