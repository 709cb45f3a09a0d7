/*
 * Converts a field list to JSON text and back. Reading has two stages: json::Read builds a tree of
 * values, then ReadList checks the outer object and gives each item of the array to its own
 * FieldReader. The fields share one optional Addressing, set by the first of them and binding for
 * the rest. A breach of the schema is thrown as SchemaFailure with the position of the value at
 * fault, and ReadFieldList turns it into the message. Writing goes through the Append functions,
 * which leave out several properties that the reader would fill in with the same value.
 */
#include "frames/fields/field_json.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "convert/conversion_error.h"
#include "convert/integer_text.h"
#include "frames/fields/json_reader.h"

namespace frames::fields {
namespace {

using json::Value;
using Kind = json::Value::Kind;

// The keys a field may have. A key the reader learns to handle must be added here too, or
// FieldReader::Read refuses it as unknown.
constexpr std::array<std::u16string_view, 11> kFieldKeys = {
    u"name",   u"byte",  u"register", u"type", u"length", u"order",
    u"signed", u"scale", u"offset",   u"unit", u"bits"};
constexpr std::array<std::u16string_view, 3> kListKeys = {u"format", u"version", u"fields"};

using convert::UnsignedToDecimalText;

std::u16string Quoted(std::u16string_view key) {
  return u"“" + std::u16string(key) + u"”";
}

// A failure of the schema at a value.
struct SchemaFailure {
  json::Position where;
  std::u16string message;
};

// Takes the value whose position the user should see; for a missing key that is the object that
// lacks it.
[[noreturn]] void Fail(const Value& at, std::u16string message) {
  throw SchemaFailure{at.where, std::move(message)};
}

// Reads one field from its JSON object. It keeps a reference to the object, so the tree must
// outlive it, and a number counted from 1 that appears in its messages.
class FieldReader {
 public:
  FieldReader(const Value& object, std::size_t number) : object_(object), number_(number) {}

  Field Read(std::optional<Addressing>& addressing) {
    if (object_.kind != Kind::kObject) {
      Fail(object_, Prefix() + u"应为 JSON 对象 {…}");
    }
    // The name is picked up before any other check so that later messages can show it beside the
    // number. A name of the wrong kind is passed over here and refused below by String.
    if (const Value* name = object_.Find(u"name"); name != nullptr && name->kind == Kind::kString) {
      name_ = name->string;
    }
    // Unknown keys are refused rather than ignored, so a misspelt "ofset" is reported instead of
    // quietly leaving the offset at its default.
    for (const auto& [key, value] : object_.members) {
      if (std::find(kFieldKeys.begin(), kFieldKeys.end(), key) == kFieldKeys.end()) {
        Fail(value, Prefix() + u"未知的键" + Quoted(key));
      }
    }
    Field field;
    field.name = String(u"name", true);
    ReadPosition(field, addressing);
    const Value& type = Required(u"type");
    const std::optional<FieldType> named =
        type.kind == Kind::kString ? TypeNamed(type.string) : std::nullopt;
    if (!named) {
      Fail(type,
           About(u"type") + u"应为 BIT、BYTE、WORD、DWORD、QWORD、FLOAT、DOUBLE、STRING、BCD 之一");
    }
    // Must come before length, order, sign and bits are read, since WithType sets those the type
    // doesn't use to their defaults. The name and position read earlier are kept.
    field = WithType(std::move(field), *named);
    if (const Value* length = object_.Find(u"length")) {
      field.length = Integer(*length, u"length");
    } else if (!FixedLength(field.type)) {
      Fail(object_, Prefix() + std::u16string(TypeName(field.type)) + u" 需要“length”（字节数）");
    }
    if (const Value* order = object_.Find(u"order")) {
      field.order = Order(*order);
    }
    if (const Value* isSigned = object_.Find(u"signed")) {
      if (isSigned->kind != Kind::kBool) {
        Fail(*isSigned, About(u"signed") + u"应为 true 或 false");
      }
      field.isSigned = isSigned->boolean;
    }
    field.scale = DecimalOf(u"scale", Decimal::One());
    field.offset = DecimalOf(u"offset", Decimal{});
    field.unit = String(u"unit", false);
    if (const Value* bits = object_.Find(u"bits")) {
      field.bitNames = BitNames(*bits);
    }
    // Each value has been read on its own by now; this judges them together, by the same function
    // that the editor's changes go through. ReadPosition has set the addressing by this point.
    if (const std::optional<std::u16string> problem =
            FieldProblem(field, addressing.value_or(Addressing::kByte))) {
      Fail(object_, Prefix() + *problem);
    }
    return field;
  }

 private:
  std::u16string Prefix() const {
    return u"字段 " + UnsignedToDecimalText(number_) +
           (name_.empty() ? u"" : u"（" + name_ + u"）") + u"：";
  }
  std::u16string About(std::u16string_view key) const { return Prefix() + Quoted(key) + u" "; }

  const Value& Required(std::u16string_view key) const {
    const Value* value = object_.Find(key);
    if (value == nullptr) {
      Fail(object_, Prefix() + u"缺少" + Quoted(key));
    }
    return *value;
  }

  std::u16string String(std::u16string_view key, bool required) const {
    const Value* value = required ? &Required(key) : object_.Find(key);
    if (value == nullptr) {
      return {};
    }
    if (value->kind != Kind::kString) {
      Fail(*value, About(key) + u"应为字符串");
    }
    return value->string;
  }

  // Works on the number as written, so "-1", "1.0" and "1e3" are refused even where their value
  // would be whole.
  std::uint32_t Integer(const Value& value, std::u16string_view key) const {
    const std::string& literal = value.number;
    const bool plain = value.kind == Kind::kNumber && !literal.empty() &&
                       literal.find_first_not_of("0123456789") == std::string::npos;
    std::uint64_t number = 0;
    // The running value is capped at 2^40 at each digit. That is above the 32-bit limit, so an
    // overlong number still fails the test below, and ten times it fits easily in 64 bits, so no
    // length of literal can wrap round to a small value.
    for (const char digit : plain ? literal : std::string()) {
      number = std::min<std::uint64_t>(number * 10 + static_cast<std::uint64_t>(digit - '0'),
                                       std::uint64_t{1} << 40);
    }
    if (!plain || number > std::numeric_limits<std::uint32_t>::max()) {
      Fail(value, About(key) + u"应为 0 到 4294967295 的整数");
    }
    return static_cast<std::uint32_t>(number);
  }

  void ReadPosition(Field& field, std::optional<Addressing>& addressing) const {
    const Value* byte = object_.Find(u"byte");
    const Value* reg = object_.Find(u"register");
    // True when both keys are there and when neither is, so exactly one gets through.
    if ((byte == nullptr) == (reg == nullptr)) {
      Fail(object_, Prefix() + u"应有“byte”（字节位置）或“register”（寄存器地址）之一");
    }
    const Addressing own = byte != nullptr ? Addressing::kByte : Addressing::kRegister;
    const Value& at = byte != nullptr ? *byte : *reg;
    // The first field finds no addressing and sets it; from then on a field of the other kind is
    // refused.
    if (addressing && *addressing != own) {
      Fail(at, Prefix() + u"一个字段表中的字段要么都用“byte”，要么都用“register”");
    }
    addressing = own;
    field.at = Integer(at, byte != nullptr ? u"byte" : u"register");
  }

  int Order(const Value& value) const {
    if (value.kind == Kind::kString) {
      for (std::size_t index = 0; index < kOrderNames.size(); ++index) {
        if (kOrderNames[index] == value.string) {
          return static_cast<int>(index);
        }
      }
    }
    Fail(value, About(u"order") + u"应为 ABCD、BADC、DCBA、CDAB 之一");
  }

  // A missing key gives the default passed in. The number's literal text goes to ParseDecimal,
  // never through a double, so 0.1 stays exactly one tenth.
  Decimal DecimalOf(std::u16string_view key, Decimal absent) const {
    const Value* value = object_.Find(key);
    if (value == nullptr) {
      return absent;
    }
    if (value->kind != Kind::kNumber) {
      Fail(*value, About(key) + u"应为数，例如 0.1");
    }
    DecimalParse parsed = ParseDecimal(convert::FromUtf8(value->number), u'.');
    if (!parsed.value) {
      Fail(*value, About(key) + parsed.message);
    }
    return *parsed.value;
  }

  std::vector<std::u16string> BitNames(const Value& value) const {
    if (value.kind != Kind::kArray) {
      Fail(value, About(u"bits") + u"应为位名称的数组，位 0 在前");
    }
    std::vector<std::u16string> names;
    for (const Value& item : value.items) {
      if (item.kind != Kind::kString) {
        Fail(item, About(u"bits") + u"的每一项应为字符串（不命名的位写 \"\"）");
      }
      names.push_back(item.string);
    }
    // Trailing empty names say nothing, so ["过温", "", ""] becomes just ["过温"]. An empty name
    // before a named bit stays, because a name's index is its bit.
    while (!names.empty() && names.back().empty()) {
      names.pop_back();
    }
    return names;
  }

  const Value& object_;
  std::size_t number_;
  std::u16string name_;
};

FieldList ReadList(const Value& root) {
  const std::u16string notList = u"这不是字段表文件：";
  if (root.kind != Kind::kObject) {
    Fail(root, notList + u"应为以 { 开头的 JSON 对象");
  }
  // Checked before the unknown keys, so that some other JSON file is told it is not a field list
  // rather than that one of its keys is unknown.
  const Value* format = root.Find(u"format");
  if (format == nullptr || format->kind != Kind::kString ||
      convert::ToUtf8(format->string) != kFieldListFormat) {
    Fail(format != nullptr ? *format : root, notList + u"缺少 \"format\": \"vexlorhex-fields\"");
  }
  for (const auto& [key, value] : root.members) {
    if (std::find(kListKeys.begin(), kListKeys.end(), key) == kListKeys.end()) {
      Fail(value, u"未知的键" + Quoted(key));
    }
  }
  const Value* version = root.Find(u"version");
  if (version == nullptr || version->kind != Kind::kNumber) {
    Fail(version != nullptr ? *version : root, u"缺少“version”（字段表文件的版本，应为 1）");
  }
  // Compares the literal text, so "1.0" is refused along with other versions.
  if (version->number != "1") {
    Fail(*version,
         u"字段表文件的版本 " + convert::FromUtf8(version->number) + u" 不能读：本程序只读版本 1");
  }
  const Value* fields = root.Find(u"fields");
  if (fields == nullptr || fields->kind != Kind::kArray) {
    Fail(fields != nullptr ? *fields : root, u"缺少“fields”（字段的数组）");
  }
  FieldList list;
  std::optional<Addressing> addressing;
  for (std::size_t index = 0; index < fields->items.size(); ++index) {
    list.fields.push_back(FieldReader(fields->items[index], index + 1).Read(addressing));
  }
  // An empty array leaves the addressing unset, and the list then counts in bytes.
  list.addressing = addressing.value_or(Addressing::kByte);
  // Each field is compared with those before it, so the error stands at the later of the two and
  // names both by number.
  for (std::size_t index = 0; index < list.fields.size(); ++index) {
    for (std::size_t before = 0; before < index; ++before) {
      if (list.fields[before].name == list.fields[index].name) {
        Fail(fields->items[index], u"字段 " + UnsignedToDecimalText(before + 1) + u" 和字段 " +
                                       UnsignedToDecimalText(index + 1) + u" 都叫“" +
                                       list.fields[index].name + u"”");
      }
    }
  }
  return list;
}

// Writes the text as a quoted JSON string. Characters beyond ASCII go out as plain UTF-8, and only
// quotes, backslashes and control characters are escaped.
void AppendString(std::string& out, std::u16string_view text) {
  out += '"';
  for (const char c : convert::ToUtf8(text)) {
    // Unsigned, because where char is signed the bytes of a Chinese character would be negative
    // and be taken for control characters below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

// Starts with the comma, so it can only follow a member already written; AppendField writes the
// name first by hand for that reason.
void AppendMember(std::string& out, std::string_view key) {
  out += ", \"";
  out += key;
  out += "\": ";
}

void AppendField(std::string& out, const Field& field, Addressing addressing) {
  out += "{\"name\": ";
  AppendString(out, field.name);
  AppendMember(out, addressing == Addressing::kByte ? "byte" : "register");
  out += std::to_string(field.at);
  AppendMember(out, "type");
  AppendString(out, TypeName(field.type));
  // The type decides whether length, order and sign are written, so ABCD and false appear too
  // wherever they apply. Scale, offset, unit and bits are written only when they differ from their
  // defaults.
  if (!FixedLength(field.type)) {
    AppendMember(out, "length");
    out += std::to_string(field.length);
  }
  if (OrderApplies(field.type, field.length)) {
    AppendMember(out, "order");
    AppendString(out, kOrderNames[static_cast<std::size_t>(field.order)]);
  }
  if (HasSign(field.type)) {
    AppendMember(out, "signed");
    out += field.isSigned ? "true" : "false";
  }
  if (field.scale != Decimal::One()) {
    AppendMember(out, "scale");
    out += convert::ToUtf8(DecimalText(field.scale, u'.'));
  }
  if (field.offset != Decimal{}) {
    AppendMember(out, "offset");
    out += convert::ToUtf8(DecimalText(field.offset, u'.'));
  }
  if (!field.unit.empty()) {
    AppendMember(out, "unit");
    AppendString(out, field.unit);
  }
  if (HasFlags(field)) {
    AppendMember(out, "bits");
    out += '[';
    for (std::size_t bit = 0; bit < field.bitNames.size(); ++bit) {
      out += bit == 0 ? "" : ", ";
      AppendString(out, field.bitNames[bit]);
    }
    out += ']';
  }
  out += '}';
}

}  // namespace

FieldListRead ReadFieldList(std::string_view utf8) {
  // Tested first, so an oversized file is turned away without building a tree from it.
  if (utf8.size() > kMaxFieldListBytes) {
    return {std::nullopt, u"这不是字段表文件：文件太大（字段表文件最多 4 MiB）"};
  }
  const json::ReadResult tree = json::Read(utf8);
  if (!tree.value) {
    return {std::nullopt, u"不是有效的 JSON 文件：" + json::PositionText(tree.error.where) + u"：" +
                              tree.error.reason};
  }
  try {
    return {ReadList(*tree.value), {}};
  } catch (const SchemaFailure& failure) {
    return {std::nullopt, json::PositionText(failure.where) + u"：" + failure.message};
  }
}

// Doesn't validate the list. With no fields the array closes on the same line, as "fields": [].
std::string WriteFieldList(const FieldList& list) {
  std::string out = "{\n  \"format\": \"";
  out += kFieldListFormat;
  out += "\",\n  \"version\": " + std::to_string(kFieldListVersion) + ",\n  \"fields\": [";
  for (std::size_t index = 0; index < list.fields.size(); ++index) {
    out += index == 0 ? "\n    " : ",\n    ";
    AppendField(out, list.fields[index], list.addressing);
  }
  out += list.fields.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace frames::fields
