/*
 * Checks the rules that a field and a list of fields must keep. FieldProblem looks at one field
 * under a given addressing, and ListProblem adds the number and name of the field and the rule
 * that names differ. WithType changes a field's type and drops or adapts what the new type cannot
 * have. The last tests turn bit names into a line of text and back.
 */
#include "frames/fields/field.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/utf8_text.h"

namespace frames::fields {
namespace {

using support::Utf8Of;

Field Named(std::u16string name, FieldType type) {
  // WithType gives the field a length that suits its type, so the result has no problem until a
  // test changes something.
  Field field = WithType(Field{}, type);
  field.name = std::move(name);
  return field;
}

struct Problem {
  const char* what;
  // Applied to a valid WORD, so that what the case changes is the cause of the message.
  std::function<void(Field&)> change;
  std::u16string message;  // empty: none
};

TEST(FieldProblem, NamesWhatIsWrong) {
  // Limits are tested one step outside: a STRING of 1025 bytes, or a WORD at 0xFFFFFFFE, whose two
  // bytes would end at 4294967296.
  const Problem cases[] = {
      {"a plain WORD", [](Field&) {}, u""},
      {"no name", [](Field& f) { f.name.clear(); }, u"名称为空"},
      {"a tab in the name", [](Field& f) { f.name = u"a\tb"; }, u"名称含控制字符"},
      {"WORD of 3 bytes", [](Field& f) { f.length = 3; }, u"WORD 的长度必须是 2 个字节"},
      {"BIT of 5 bytes",
       [](Field& f) {
         f = WithType(f, FieldType::kBit);
         // The length is set after the type because WithType fits the length to the new type and
         // would undo it.
         f.length = 5;
       },
       u"BIT 的长度必须是 1 到 4 个字节"},
      {"BCD of 0 bytes",
       [](Field& f) {
         f = WithType(f, FieldType::kBcd);
         f.length = 0;
       },
       u"BCD 的长度必须是 1 到 4 个字节"},
      {"STRING of 1025 bytes",
       [](Field& f) {
         f = WithType(f, FieldType::kString);
         f.length = 1025;
       },
       u"STRING 的长度必须是 1 到 1024 个字节"},
      {"past 2^32", [](Field& f) { f.at = 0xFFFFFFFE; }, u"位置太大：字段超出 4294967295 字节"},
      {"order 4", [](Field& f) { f.order = 4; }, u"字节序无效"},
      {"BYTE in CDAB",
       [](Field& f) {
         f = WithType(f, FieldType::kByte);
         f.order = 3;
       },
       u"字节序只用于 2、4、8 个字节的数值，BYTE 只能是 ABCD"},
      {"BCD of 3 bytes in DCBA",
       [](Field& f) {
         f = WithType(f, FieldType::kBcd);
         f.length = 3;
         // Whether an order is allowed depends on the length and not on the type alone: three
         // bytes have no such order, while the BCD of two bytes in the next case may use BADC.
         f.order = 2;
       },
       u"字节序只用于 2、4、8 个字节的数值，BCD 只能是 ABCD"},
      {"BCD of 2 bytes in BADC",
       [](Field& f) {
         f = WithType(f, FieldType::kBcd);
         f.length = 2;
         f.order = 1;
       },
       u""},
      {"signed FLOAT",
       [](Field& f) {
         f = WithType(f, FieldType::kFloat);
         f.isSigned = true;
       },
       u"只有 BYTE、WORD、DWORD、QWORD 有符号之分"},
      {"scaled STRING",
       [](Field& f) {
         f = WithType(f, FieldType::kString);
         f.scale = {1, 1};
       },
       u"STRING 不是数值，不能设系数或偏移"},
      {"a line break in the unit", [](Field& f) { f.unit = u"°\nC"; }, u"单位含控制字符"},
      {"DWORD with bit names",
       [](Field& f) {
         f = WithType(f, FieldType::kDword);
         f.bitNames = {u"a"};
       },
       u"只有 BYTE 和 WORD 的位可以命名"},
      {"nine bits of a BYTE",
       [](Field& f) {
         f = WithType(f, FieldType::kByte);
         f.bitNames.assign(9, u"x");
       },
       u"BYTE 只有 8 位（0 到 7）"},
      {"a semicolon in a bit name", [](Field& f) { f.bitNames = {u"a;b"}; },
       u"位名称“a;b”含分号或控制字符"},
      {"named bits and a scale",
       [](Field& f) {
         f.bitNames = {u"过温"};
         f.scale = {1, 1};
       },
       u"有位名称的字段读作位名称，不能再设系数、偏移或有符号"},
      {"named bits, signed",
       [](Field& f) {
         f.bitNames = {u"过温"};
         f.isSigned = true;
       },
       u"有位名称的字段读作位名称，不能再设系数、偏移或有符号"},
      {"empty bit names and a scale",
       [](Field& f) {
         // Names that are all empty count as no names, so the scale is allowed.
         f.bitNames = {u"", u""};
         f.scale = {1, 1};
       },
       u""},
  };
  for (const Problem& c : cases) {
    Field field = Named(u"温度", FieldType::kWord);
    c.change(field);
    const std::optional<std::u16string> problem = FieldProblem(field, Addressing::kByte);
    // No problem becomes the empty string, which is how the table writes it.
    EXPECT_EQ(Utf8Of(problem.value_or(u"")), Utf8Of(c.message)) << c.what;
  }
}

TEST(FieldProblem, RegistersHaveSixteenBitAddresses) {
  Field field = Named(u"压力", FieldType::kWord);
  // A WORD fills exactly one register, so it still fits at the last address.
  field.at = 65535;
  EXPECT_EQ(FieldProblem(field, Addressing::kRegister), std::nullopt);
  field.at = 65536;
  EXPECT_EQ(FieldProblem(field, Addressing::kRegister), u"寄存器地址必须在 0 到 65535 之间");
  EXPECT_EQ(FieldProblem(field, Addressing::kByte), std::nullopt);
}

TEST(ListProblem, NamesTheFieldByNumberAndName) {
  FieldList list;
  list.fields = {Named(u"温度", FieldType::kWord), Named(u"湿度", FieldType::kByte)};
  EXPECT_EQ(ListProblem(list), std::nullopt);
  list.fields[1].length = 2;
  EXPECT_EQ(ListProblem(list), u"字段 2（湿度）：BYTE 的长度必须是 1 个字节");
  // The new field also has its proper length again, leaving the shared name as the one problem.
  list.fields[1] = Named(u"温度", FieldType::kByte);
  EXPECT_EQ(ListProblem(list), u"字段 1 和字段 2 都叫“温度”");
}

TEST(WithType, LeavesNothingTheTypeDoesNotUse) {
  // Combines a sign with bit names, which FieldProblem refuses. WithType keeps both for a BYTE, so
  // the loop at the end starts from a different field that is valid.
  Field word = Named(u"状态", FieldType::kWord);
  word.order = 3;
  word.isSigned = true;
  word.bitNames = {u"a", u"b"};
  const Field byte = WithType(word, FieldType::kByte);
  EXPECT_EQ(byte.length, 1u);
  // A single byte has no order to choose, so it falls back to ABCD; the FLOAT below has four bytes
  // and keeps order 3.
  EXPECT_EQ(byte.order, 0);
  EXPECT_TRUE(byte.isSigned);
  EXPECT_EQ(byte.bitNames, word.bitNames);
  const Field real = WithType(word, FieldType::kFloat);
  EXPECT_EQ(real.length, 4u);
  EXPECT_EQ(real.order, 3);
  EXPECT_FALSE(real.isSigned);
  EXPECT_TRUE(real.bitNames.empty());
  Field valid = Named(u"温度", FieldType::kWord);
  valid.order = 3;
  valid.isSigned = true;
  valid.scale = {1, 1};
  Field text = WithType(valid, FieldType::kString);
  EXPECT_EQ(text.order, 0);
  text.length = 300;
  // A length beyond the new type's range is brought down to its maximum, here from 300 to 4.
  EXPECT_EQ(WithType(text, FieldType::kBcd).length, 4u);
  for (const FieldType type :
       {FieldType::kBit, FieldType::kByte, FieldType::kWord, FieldType::kDword, FieldType::kQword,
        FieldType::kFloat, FieldType::kDouble, FieldType::kString, FieldType::kBcd}) {
    // From a valid field, a change to any of the nine types must give a valid one. For STRING this
    // means that the scale has to go too.
    EXPECT_EQ(FieldProblem(WithType(valid, type), Addressing::kByte), std::nullopt)
        << Utf8Of(TypeName(type));
  }
}

TEST(BitNames, ReadBackFromTheirText) {
  const std::vector<std::u16string> names = {u"过温", u"", u"欠压=低", u"", u"", u"", u"", u"x"};
  const std::u16string text = BitNamesText(names);
  // Unnamed bits are left out, and the numbers keep the places of the others. The first equals
  // sign ends the number, so a name may contain one itself.
  EXPECT_EQ(text, u"0=过温; 2=欠压=低; 7=x");
  EXPECT_EQ(ParseBitNames(text, 8).names, names);
  // Full-width signs and surrounding blanks are accepted. The result ends at the highest named
  // bit, giving four entries here and not sixteen.
  EXPECT_EQ(ParseBitNames(u" 1 ＝ 开；3=关\n", 16).names,
            (std::vector<std::u16string>{u"", u"开", u"", u"关"}));
  EXPECT_EQ(ParseBitNames(u"", 8).names, std::vector<std::u16string>{});
  // An empty name leaves its bit unnamed, and no empty entries remain at the end.
  EXPECT_EQ(ParseBitNames(u"2=", 8).names, std::vector<std::u16string>{});
}

TEST(BitNames, SayWhatDoesNotRead) {
  EXPECT_EQ(ParseBitNames(u"过温", 8).message, u"“过温”不是“位号=名称”，例如 0=过温; 1=欠压");
  EXPECT_EQ(ParseBitNames(u"x=过温", 8).message, u"“x=过温”不是“位号=名称”，例如 0=过温; 1=欠压");
  EXPECT_EQ(ParseBitNames(u"8=a", 8).message, u"位号 8 超出 0 到 7");
  EXPECT_EQ(ParseBitNames(u"1=a; 1=b", 16).message, u"位 1 命名了两次");
  // A width of 0 stands for a type whose bits cannot be named, and that message comes in place of
  // one about the range.
  EXPECT_EQ(ParseBitNames(u"1=a", 0).message, u"只有 BYTE 和 WORD 的位可以命名");
}

}  // namespace
}  // namespace frames::fields
