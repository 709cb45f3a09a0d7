/*
 * Checks the JSON form of a field list in both directions. WriteFieldList and ReadFieldList must
 * give back an equal list, the written layout is fixed to the character, and a hand-written
 * variant must read as well. The largest table holds broken inputs with the full message expected,
 * including the line and column, so a change in wording or position shows up here.
 */
#include "frames/fields/field_json.h"

#include <gtest/gtest.h>

#include <string>

#include "frames/fields/json_reader.h"
#include "tests/support/utf8_text.h"

namespace frames::fields {
namespace {

using support::Utf8Of;

Field Make(std::u16string name, std::uint32_t at, FieldType type) {
  // The type goes in first because WithType settles the properties that depend on it. Callers with
  // a BIT, STRING or BCD set the length afterwards, as those types allow several.
  Field field = WithType(Field{}, type);
  field.name = std::move(name);
  field.at = at;
  return field;
}

// Holds one field of each of the nine types, with the values most easily lost on the way through
// text: other byte orders, negative and zero offsets with decimals, and names that need escaping.
FieldList EveryKind() {
  FieldList list;
  Field temperature = Make(u"温度", 3, FieldType::kWord);
  temperature.order = 1;
  temperature.isSigned = true;
  temperature.scale = {1, 1};
  // Minus 400 tenths, that is -40.0; the decimal is part of the value.
  temperature.offset = {-400, 1};
  temperature.unit = u"°C";
  // The quote and the backslash in this name must be escaped in JSON, while the slash may stand as
  // it is.
  Field status = Make(u"状态 \"A\" \\ /", 5, FieldType::kByte);
  // Bit 1 has no name, but its empty entry must be kept, or the last name would slide from bit 2
  // to bit 1.
  status.bitNames = {u"过温", u"", u"欠压"};
  Field flow = Make(u"流量", 7, FieldType::kFloat);
  flow.order = 3;
  flow.unit = u"m³/h";
  // The emoji lies outside the 16-bit range: two UTF-16 units here, four bytes in UTF-8.
  Field model = Make(u"型号😀", 20, FieldType::kString);
  model.length = 6;
  Field counter = Make(u"计数", 11, FieldType::kQword);
  counter.order = 2;
  Field energy = Make(u"能量", 0, FieldType::kDouble);
  energy.scale = {10, 1};  // 1.0, its decimal kept
  Field code = Make(u"代码", 30, FieldType::kBcd);
  code.length = 3;
  code.offset = {0, 2};
  Field bits = Make(u"位", 31, FieldType::kBit);
  bits.length = 2;
  // Four bytes from 4294967291 end at 4294967295, the largest end a byte position may have.
  Field big = Make(u"大", 4294967291u, FieldType::kDword);
  list.fields = {temperature, status, flow, model, counter, energy, code, bits, big};
  return list;
}

TEST(FieldListJson, ReadsBackWhatItWrites) {
  const FieldList list = EveryKind();
  const std::string written = WriteFieldList(list);
  const FieldListRead read = ReadFieldList(written);
  // Stops the test before the optional is dereferenced, and prints the reader's reason.
  ASSERT_TRUE(read.list) << Utf8Of(read.message);
  EXPECT_EQ(*read.list, list);
  // A list of registers, and the empty list.
  FieldList registers;
  registers.addressing = Addressing::kRegister;
  registers.fields = {Make(u"电压", 40001, FieldType::kWord),
                      Make(u"电流", 40002, FieldType::kDword)};
  // Comparing the optional itself with the list also fails when nothing was read.
  EXPECT_EQ(ReadFieldList(WriteFieldList(registers)).list, registers);
  EXPECT_EQ(ReadFieldList(WriteFieldList(FieldList{})).list, FieldList{});
}

// Shows which keys are written. The WORD gets its order and sign even at their defaults, but no
// zero offset and no length, since its type fixes that. The STRING gets its length, and neither
// order nor sign.
TEST(FieldListJson, WritesOneFieldPerLine) {
  FieldList list;
  Field field = Make(u"温度", 3, FieldType::kWord);
  field.scale = {1, 1};
  field.unit = u"°C";
  list.fields = {field, Make(u"型号", 8, FieldType::kString)};
  list.fields[1].length = 6;
  EXPECT_EQ(WriteFieldList(list),
            "{\n"
            "  \"format\": \"vexlorhex-fields\",\n"
            "  \"version\": 1,\n"
            "  \"fields\": [\n"
            "    {\"name\": \"温度\", \"byte\": 3, \"type\": \"WORD\", \"order\": \"ABCD\", "
            "\"signed\": false, \"scale\": 0.1, \"unit\": \"°C\"},\n"
            "    {\"name\": \"型号\", \"byte\": 8, \"type\": \"STRING\", \"length\": 6}\n"
            "  ]\n"
            "}\n");
}

TEST(FieldListJson, ReadsWhatAPersonWrites) {
  const FieldListRead read = ReadFieldList(
      "\xEF\xBB\xBF{\"fields\":[{\"type\":\"BCD\",\"name\":\"\\u6e29\\ud83d\\ude00\",\"byte\":0,"
      "\"length\":2,\"scale\":1E-3,\"order\":\"BADC\",\"bits\":[]}],\"version\":1,"
      "\"format\":\"vexlorhex-fields\"}");
  ASSERT_TRUE(read.list) << Utf8Of(read.message);
  const Field& field = read.list->fields.at(0);
  EXPECT_EQ(field.name, u"温😀");
  EXPECT_EQ(field.type, FieldType::kBcd);
  EXPECT_EQ(field.length, 2u);
  EXPECT_EQ(field.order, 1);
  // 1E-3 is one unit with three decimals, taken from the digits in the text and not from a rounded
  // double.
  EXPECT_EQ(field.scale, (Decimal{1, 3}));
}

struct BadFile {
  const char* what;
  std::string text;
  std::u16string message;
};

std::string Listed(const std::string& field) {
  return "{\"format\": \"vexlorhex-fields\", \"version\": 1, \"fields\": [\n" + field + "\n]}";
}

TEST(FieldListJson, RefusesABadFileWithWhatAndWhere) {
  // Columns count from 1. Text that ends too early is reported one past its last character: the
  // cut-off array has 42 characters, so column 43. A wrong value is reported where the value
  // starts, and so is an unknown key: scael begins at column 43, but its value 0.1 at 52. A
  // missing key, or properties that do not go together, are reported at the start of the object.
  // For nesting, 64 open brackets are accepted and the 65th is refused.
  const BadFile cases[] = {
      {"empty", "", u"不是有效的 JSON 文件：第 1 行第 1 列：文件是空的，没有 JSON 值"},
      {"not JSON", "温度,3,WORD\n",
       u"不是有效的 JSON 文件：第 1 行第 1 列：这里应是 JSON "
       u"值（对象、数组、字符串、数、true、false 或 null）"},
      {"a trailing comma", "{\"a\": 1,\n}",
       u"不是有效的 JSON 文件：第 2 行第 1 列：这里应是用双引号括起的键"},
      {"cut off", "{\"format\": \"vexlorhex-fields\", \"fields\": [",
       u"不是有效的 JSON 文件：第 1 行第 43 列：文件在数组中间结束，缺少 ]"},
      {"unterminated string", "{\"a\": \"温度",
       u"不是有效的 JSON 文件：第 1 行第 10 列：字符串没有结束，缺少 \""},
      {"a raw line break in a string", "{\"a\": \"x\ny\"}",
       u"不是有效的 JSON 文件：第 1 行第 9 列：字符串中的控制字符（如换行）必须写成转义序列"},
      {"bad escape", "{\"a\": \"\\x\"}", u"不是有效的 JSON 文件：第 1 行第 9 列：无效的转义序列"},
      {"half a surrogate", "{\"a\": \"\\ud800\"}",
       u"不是有效的 JSON 文件：第 1 行第 14 列：\\u 转义了半个代理对"},
      {"Latin-1 bytes", "{\"a\": \"\xE9\"}",
       u"不是有效的 JSON 文件：第 1 行第 8 列：不是有效的 UTF-8 文本"},
      {"overlong UTF-8", "{\"a\": \"\xC0\xAF\"}",
       u"不是有效的 JSON 文件：第 1 行第 8 列：不是有效的 UTF-8 文本"},
      {"a key twice", "{\"a\": 1, \"a\": 2}",
       u"不是有效的 JSON 文件：第 1 行第 10 列：键“a”出现了两次"},
      {"a leading zero", "{\"a\": 01}", u"不是有效的 JSON 文件：第 1 行第 8 列：数不能以 0 开头"},
      {"text after the value", "{} {}",
       u"不是有效的 JSON 文件：第 1 行第 4 列：JSON 值之后还有别的内容"},
      {"too deep", std::string(100, '[') + std::string(100, ']'),
       u"不是有效的 JSON 文件：第 1 行第 65 列：嵌套太深"},
      {"an array", "[1, 2]", u"第 1 行第 1 列：这不是字段表文件：应为以 { 开头的 JSON 对象"},
      {"another program's file", "{\"name\": \"x\"}",
       u"第 1 行第 1 列：这不是字段表文件：缺少 \"format\": \"vexlorhex-fields\""},
      {"a later version", "{\"format\": \"vexlorhex-fields\", \"version\": 2, \"fields\": []}",
       u"第 1 行第 43 列：字段表文件的版本 2 不能读：本程序只读版本 1"},
      {"no fields", "{\"format\": \"vexlorhex-fields\", \"version\": 1}",
       u"第 1 行第 1 列：缺少“fields”（字段的数组）"},
      {"an unknown key",
       "{\"format\": \"vexlorhex-fields\", \"version\": 1, \"fields\": [], \"colour\": 1}",
       u"第 1 行第 70 列：未知的键“colour”"},
      {"a field not an object", Listed("3"), u"第 2 行第 1 列：字段 1：应为 JSON 对象 {…}"},
      {"no name", Listed("{\"byte\": 3, \"type\": \"WORD\"}"),
       u"第 2 行第 1 列：字段 1：缺少“name”"},
      {"a number for a name", Listed("{\"name\": 5}"),
       u"第 2 行第 10 列：字段 1：“name” 应为字符串"},
      {"no position", Listed("{\"name\": \"温度\", \"type\": \"WORD\"}"),
       u"第 2 行第 1 列：字段 1（温度）：应有“byte”（字节位置）或“register”（寄存器地址）之一"},
      {"both positions",
       Listed("{\"name\": \"温度\", \"byte\": 1, \"register\": 1, \"type\": \"WORD\"}"),
       u"第 2 行第 1 列：字段 1（温度）：应有“byte”（字节位置）或“register”（寄存器地址）之一"},
      {"a negative byte", Listed("{\"name\": \"温度\", \"byte\": -1, \"type\": \"WORD\"}"),
       u"第 2 行第 24 列：字段 1（温度）：“byte” 应为 0 到 4294967295 的整数"},
      {"a fraction of a byte", Listed("{\"name\": \"温度\", \"byte\": 1.5, \"type\": \"WORD\"}"),
       u"第 2 行第 24 列：字段 1（温度）：“byte” 应为 0 到 4294967295 的整数"},
      {"past 2^32", Listed("{\"name\": \"温度\", \"byte\": 4294967296, \"type\": \"WORD\"}"),
       u"第 2 行第 24 列：字段 1（温度）：“byte” 应为 0 到 4294967295 的整数"},
      {"an unknown type", Listed("{\"name\": \"温度\", \"byte\": 3, \"type\": \"INT16\"}"),
       u"第 2 行第 35 列：字段 1（温度）：“type” 应为 "
       u"BIT、BYTE、WORD、DWORD、QWORD、FLOAT、DOUBLE、STRING、BCD 之一"},
      {"lower-case type", Listed("{\"name\": \"温度\", \"byte\": 3, \"type\": \"word\"}"),
       u"第 2 行第 35 列：字段 1（温度）：“type” 应为 "
       u"BIT、BYTE、WORD、DWORD、QWORD、FLOAT、DOUBLE、STRING、BCD 之一"},
      {"an unknown key in a field",
       Listed("{\"name\": \"温度\", \"byte\": 3, \"type\": \"WORD\", \"scael\": 0.1}"),
       u"第 2 行第 52 列：字段 1（温度）：未知的键“scael”"},
      {"STRING without its length",
       Listed("{\"name\": \"型号\", \"byte\": 3, \"type\": \"STRING\"}"),
       u"第 2 行第 1 列：字段 1（型号）：STRING 需要“length”（字节数）"},
      {"a WORD of 4 bytes",
       Listed("{\"name\": \"温度\", \"byte\": 3, \"type\": \"WORD\", \"length\": 4}"),
       u"第 2 行第 1 列：字段 1（温度）：WORD 的长度必须是 2 个字节"},
      {"an unknown order",
       Listed("{\"name\": \"温度\", \"byte\": 3, \"type\": \"WORD\", \"order\": \"BA\"}"),
       u"第 2 行第 52 列：字段 1（温度）：“order” 应为 ABCD、BADC、DCBA、CDAB 之一"},
      {"a BYTE in CDAB",
       Listed("{\"name\": \"温度\", \"byte\": 3, \"type\": \"BYTE\", \"order\": \"CDAB\"}"),
       u"第 2 行第 1 列：字段 1（温度）：字节序只用于 2、4、8 个字节的数值，BYTE 只能是 ABCD"},
      {"signed as a string",
       Listed("{\"name\": \"温度\", \"byte\": 3, \"type\": \"WORD\", \"signed\": \"yes\"}"),
       u"第 2 行第 53 列：字段 1（温度）：“signed” 应为 true 或 false"},
      {"a signed FLOAT",
       Listed("{\"name\": \"流量\", \"byte\": 3, \"type\": \"FLOAT\", \"signed\": true}"),
       u"第 2 行第 1 列：字段 1（流量）：只有 BYTE、WORD、DWORD、QWORD 有符号之分"},
      {"a scale as a string",
       Listed("{\"name\": \"温度\", \"byte\": 3, \"type\": \"WORD\", \"scale\": \"0.1\"}"),
       u"第 2 行第 52 列：字段 1（温度）：“scale” 应为数，例如 0.1"},
      {"a scale of too many digits",
       Listed("{\"name\": \"温度\", \"byte\": 3, \"type\": \"WORD\", \"scale\": "
              "0.1234567890123456789}"),
       u"第 2 行第 52 列：字段 1（温度）：“scale” 数字太多：最多 18 位有效数字和 18 位小数"},
      {"bits of a DWORD",
       Listed("{\"name\": \"状态\", \"byte\": 3, \"type\": \"DWORD\", \"bits\": [\"a\"]}"),
       u"第 2 行第 1 列：字段 1（状态）：只有 BYTE 和 WORD 的位可以命名"},
      {"a bit named by a number",
       Listed("{\"name\": \"状态\", \"byte\": 3, \"type\": \"BYTE\", \"bits\": [1]}"),
       u"第 2 行第 52 列：字段 1（状态）：“bits” 的每一项应为字符串（不命名的位写 \"\"）"},
      {"two names",
       Listed("{\"name\": \"温度\", \"byte\": 3, \"type\": \"WORD\"},\n{\"name\": \"温度\", "
              "\"byte\": 5, \"type\": \"WORD\"}"),
       u"第 3 行第 1 列：字段 1 和字段 2 都叫“温度”"},
      {"bytes and registers",
       Listed("{\"name\": \"a\", \"byte\": 3, \"type\": \"WORD\"},\n{\"name\": \"b\", "
              "\"register\": 5, \"type\": \"WORD\"}"),
       u"第 3 行第 27 列：字段 2（b）：一个字段表中的字段要么都用“byte”，要么都用“register”"},
      {"a register past 65535",
       Listed("{\"name\": \"a\", \"register\": 65536, \"type\": \"WORD\"}"),
       u"第 2 行第 1 列：字段 1（a）：寄存器地址必须在 0 到 65535 之间"},
  };
  for (const BadFile& c : cases) {
    const FieldListRead read = ReadFieldList(c.text);
    EXPECT_FALSE(read.list) << c.what;
    // Both sides go through Utf8Of, so that a mismatch is printed as text instead of as UTF-16
    // units.
    EXPECT_EQ(Utf8Of(read.message), Utf8Of(c.message)) << c.what;
  }
  // One byte over the limit. The content is blank, which would otherwise give the message for an
  // empty file, so this also shows that the size is checked before the text is parsed.
  EXPECT_EQ(Utf8Of(ReadFieldList(std::string(kMaxFieldListBytes + 1, ' ')).message),
            Utf8Of(u"这不是字段表文件：文件太大（字段表文件最多 4 MiB）"));
}

TEST(JsonReader, CountsColumnsInCharacters) {
  // The x is the 8th character. Each of the two Chinese characters takes three bytes, so counting
  // bytes would give column 12.
  const json::ReadResult read = json::Read("{\"温度\": x}");
  ASSERT_FALSE(read.value);
  EXPECT_EQ(read.error.where.line, 1u);
  EXPECT_EQ(read.error.where.column, 8u);
}

}  // namespace
}  // namespace frames::fields
