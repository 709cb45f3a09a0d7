/*
 * Applies the editor's changes to a field list, taking the list in and giving a changed one back
 * instead of altering the caller's. EditField works on a copy: Apply turns the cell's text into
 * one property, FieldProblem judges the resulting field, and its name is compared with the others
 * before the copy is returned. A failure at any of these steps gives only a message. The functions
 * that add a field get its name from FreeName, while those that remove or move one ignore an index
 * that is out of range.
 */
#include "frames/fields/field_edit.h"

#include <algorithm>
#include <limits>

#include "convert/integer_text.h"

namespace frames::fields {
namespace {

using convert::UnsignedToDecimalText;

// Only the plain space U+0020 is cut; a tab or a full-width space stays and counts as part of the
// text.
std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == u' ') {
    text.remove_suffix(1);
  }
  return text;
}

// Takes digits alone, so "+5", "1.5" and an empty cell give none, while "007" reads as 7. At most
// ten characters are let through: that is the length of 4294967295, and it keeps the sum far from
// overflowing 64 bits before the 32-bit limit is tested.
std::optional<std::uint32_t> Unsigned(std::u16string_view text) {
  text = Trimmed(text);
  if (text.empty() || text.size() > 10 ||
      !std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const char16_t c : text) {
    value = value * 10 + static_cast<std::uint64_t>(c - u'0');
  }
  if (value > std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

bool NameTaken(const FieldList& list, std::u16string_view name) {
  return std::any_of(list.fields.begin(), list.fields.end(),
                     [name](const Field& field) { return field.name == name; });
}

// A free base comes back unchanged. If "温度" is taken, "温度2" is tried, then "温度3"; an empty base in
// a list of three fields starts at "字段4". The loop ends because a finite list can't hold every
// number.
std::u16string FreeName(const FieldList& list, std::u16string base) {
  if (!base.empty() && !NameTaken(list, base)) {
    return base;
  }
  // A new field counts on from the fields there are; a taken name from 2.
  std::size_t number = 2;
  if (base.empty()) {
    base = u"字段";
    number = list.fields.size() + 1;
  }
  for (;; ++number) {
    std::u16string name = base + UnsignedToDecimalText(number);
    if (!NameTaken(list, name)) {
      return name;
    }
  }
}

FieldEdit Refused(std::u16string message) {
  return {std::nullopt, std::move(message)};
}

// Sets the property from the text; the message when the text does not read.
std::optional<std::u16string> Apply(Field& field, FieldProperty property, std::u16string_view text,
                                    char16_t separator, Addressing addressing) {
  // The field is changed in place and not checked as a whole here; the caller passes a copy, so a
  // later refusal costs nothing.
  switch (property) {
    case FieldProperty::kName:
      field.name = std::u16string(Trimmed(text));
      return std::nullopt;
    case FieldProperty::kUnit:
      field.unit = std::u16string(Trimmed(text));
      return std::nullopt;
    case FieldProperty::kAt:
    case FieldProperty::kLength: {
      const std::optional<std::uint32_t> value = Unsigned(text);
      if (!value) {
        if (property != FieldProperty::kAt) {
          return u"长度应为字节数（整数）";
        }
        return addressing == Addressing::kRegister ? u"寄存器地址应为 0 到 65535 的整数"
                                                   : u"位置应为 0 到 4294967295 的整数";
      }
      (property == FieldProperty::kAt ? field.at : field.length) = *value;
      return std::nullopt;
    }
    case FieldProperty::kType: {
      const std::optional<FieldType> type = TypeNamed(Trimmed(text));
      if (!type) {
        return u"类型应为 BIT、BYTE、WORD、DWORD、QWORD、FLOAT、DOUBLE、STRING、BCD 之一";
      }
      // The type goes through WithType rather than straight into the field, so that a length,
      // order, sign or bit names the new type doesn't use fall back to their defaults.
      field = WithType(std::move(field), *type);
      return std::nullopt;
    }
    case FieldProperty::kOrder: {
      const auto named = std::find(kOrderNames.begin(), kOrderNames.end(), Trimmed(text));
      if (named == kOrderNames.end()) {
        return u"字节序应为 ABCD、BADC、DCBA、CDAB 之一";
      }
      // The distance from the start of the array is the stored index, so "DCBA" gives 2.
      field.order = static_cast<int>(named - kOrderNames.begin());
      return std::nullopt;
    }
    case FieldProperty::kSigned:
      // Compared without trimming, and never refused: anything but exactly "1" means unsigned.
      field.isSigned = text == u"1";
      return std::nullopt;
    case FieldProperty::kScale:
    case FieldProperty::kOffset: {
      // A cleared cell is not an error; it restores the value that changes nothing, 1 for the
      // scale and the default Decimal for the offset.
      if (Trimmed(text).empty()) {
        (property == FieldProperty::kScale ? field.scale : field.offset) =
            property == FieldProperty::kScale ? Decimal::One() : Decimal{};
        return std::nullopt;
      }
      DecimalParse parsed = ParseDecimal(text, separator);
      if (!parsed.value) {
        return (property == FieldProperty::kScale ? u"系数" : u"偏移") + std::u16string(u"：") +
               parsed.message;
      }
      (property == FieldProperty::kScale ? field.scale : field.offset) = *parsed.value;
      return std::nullopt;
    }
    case FieldProperty::kBits: {
      // The current type sets how many bits may be named, which is 0 for types other than BYTE and
      // WORD.
      BitNamesParse parsed = ParseBitNames(text, NameableBits(field.type));
      if (!parsed.names) {
        return parsed.message;
      }
      field.bitNames = std::move(*parsed.names);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

FieldEdit EditField(const FieldList& list, std::size_t index, FieldProperty property,
                    std::u16string_view text, char16_t decimalSeparator) {
  if (index >= list.fields.size()) {
    return Refused(u"没有这个字段");
  }
  FieldList edited = list;
  // Refers into the copy, so it must not be used once the copy is moved into the result.
  Field& field = edited.fields[index];
  if (std::optional<std::u16string> message =
          Apply(field, property, text, decimalSeparator, list.addressing)) {
    return Refused(std::move(*message));
  }
  if (std::optional<std::u16string> problem = FieldProblem(field, edited.addressing)) {
    return Refused(std::move(*problem));
  }
  // Skips the field itself, so typing its own name again is accepted. Only this field can have
  // brought in a duplicate, so the others aren't compared with each other.
  for (std::size_t other = 0; other < edited.fields.size(); ++other) {
    if (other != index && edited.fields[other].name == field.name) {
      return Refused(u"已有名为“" + field.name + u"”的字段");
    }
  }
  return {std::move(edited), {}};
}

std::u16string PropertyText(const Field& field, FieldProperty property, char16_t decimalSeparator) {
  switch (property) {
    case FieldProperty::kName:
      return field.name;
    case FieldProperty::kAt:
      return UnsignedToDecimalText(field.at);
    case FieldProperty::kType:
      return std::u16string(TypeName(field.type));
    case FieldProperty::kLength:
      return UnsignedToDecimalText(field.length);
    case FieldProperty::kOrder:
      return std::u16string(kOrderNames[static_cast<std::size_t>(field.order)]);
    case FieldProperty::kSigned:
      return field.isSigned ? u"1" : u"0";
    case FieldProperty::kScale:
      return DecimalText(field.scale, decimalSeparator);
    case FieldProperty::kOffset:
      return DecimalText(field.offset, decimalSeparator);
    case FieldProperty::kUnit:
      return field.unit;
    case FieldProperty::kBits:
      return BitNamesText(field.bitNames);
  }
  return {};
}

FieldList WithNewField(FieldList list) {
  Field field;
  if (!list.fields.empty()) {
    const Field& last = list.fields.back();
    // The register after the last field's bytes, where registers are counted.
    if (list.addressing == Addressing::kRegister) {
      // Rounds the bytes up to whole registers: a field at 10 with 5 bytes takes three, so the
      // next stands at 13. The sum is made in 64 bits so that it can't wrap before the limit is
      // tested.
      const std::uint64_t end = std::uint64_t{last.at} + (last.length + 1) / 2;
      field.at = end <= 0xFFFF ? static_cast<std::uint32_t>(end) : 0;
    } else {
      const std::uint64_t end = std::uint64_t{last.at} + last.length;
      // The new field's own two bytes must fit below the 32-bit limit too; otherwise it starts at
      // 0.
      field.at = end + field.length <= std::numeric_limits<std::uint32_t>::max()
                     ? static_cast<std::uint32_t>(end)
                     : 0;
    }
  }
  // Must come before the append, because the number tried first is taken from the count of fields
  // already there.
  field.name = FreeName(list, {});
  list.fields.push_back(std::move(field));
  return list;
}

FieldList WithField(FieldList list, Field field) {
  field.name = FreeName(list, field.name);
  list.fields.push_back(std::move(field));
  return list;
}

FieldList WithoutField(FieldList list, std::size_t index) {
  if (index < list.fields.size()) {
    list.fields.erase(list.fields.begin() + static_cast<std::ptrdiff_t>(index));
  }
  return list;
}

FieldList WithFieldMoved(FieldList list, std::size_t index, int step) {
  // Signed arithmetic makes a step of -1 from index 0 come out as -1, which the range test then
  // turns down; unsigned it would wrap to a huge index.
  const auto target = static_cast<std::ptrdiff_t>(index) + step;
  if (index < list.fields.size() && target >= 0 &&
      target < static_cast<std::ptrdiff_t>(list.fields.size())) {
    std::swap(list.fields[index], list.fields[static_cast<std::size_t>(target)]);
  }
  return list;
}

}  // namespace frames::fields
