/*
 * Checks the edits made to a field list, each of which leaves its argument alone and returns a new
 * list. EditField reads the typed text for one property and gives either the changed list or a
 * message saying why not. The other functions add, move and remove fields, choosing a free name
 * and the next free position.
 */
#include "frames/fields/field_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace frames::fields {
namespace {

FieldList TwoFields() {
  FieldList list = WithNewField(WithNewField({}));
  // The first field keeps its generated name, so renaming it to this one must be refused as a
  // duplicate.
  list.fields[1].name = u"温度";
  return list;
}

struct Edit {
  const char* what;
  FieldProperty property;
  std::u16string text;
  std::u16string message;  // empty: taken
};

TEST(EditField, TakesWhatReadsAndLeavesTheListOtherwise) {
  const Edit cases[] = {
      {"a name", FieldProperty::kName, u" 压力 ", u""},
      {"a taken name", FieldProperty::kName, u"温度", u"已有名为“温度”的字段"},
      {"no name", FieldProperty::kName, u"  ", u"名称为空"},
      {"a position", FieldProperty::kAt, u"12", u""},
      {"a negative position", FieldProperty::kAt, u"-1", u"位置应为 0 到 4294967295 的整数"},
      {"a position past 2^32", FieldProperty::kAt, u"4294967296",
       u"位置应为 0 到 4294967295 的整数"},
      {"a type", FieldProperty::kType, u"FLOAT", u""},
      {"an unknown type", FieldProperty::kType, u"INT",
       u"类型应为 BIT、BYTE、WORD、DWORD、QWORD、FLOAT、DOUBLE、STRING、BCD 之一"},
      {"the length of a WORD", FieldProperty::kLength, u"3", u"WORD 的长度必须是 2 个字节"},
      {"an order", FieldProperty::kOrder, u"BADC", u""},
      {"an unknown order", FieldProperty::kOrder, u"BA", u"字节序应为 ABCD、BADC、DCBA、CDAB 之一"},
      {"a scale with the separator", FieldProperty::kScale, u"0,1", u""},
      {"a bad scale", FieldProperty::kScale, u"x",
       u"系数：不是数：应为整数或小数，例如 0.1、-40、1.5E-3"},
      {"bit names", FieldProperty::kBits, u"0=过温; 15=故障", u""},
      {"bit 16 of a WORD", FieldProperty::kBits, u"16=x", u"位号 16 超出 0 到 15"},
  };
  const FieldList list = TwoFields();
  for (const Edit& c : cases) {
    // A comma is the decimal separator here and in PropertyText below, so 0,1 is taken and shown
    // again as it was typed.
    const FieldEdit edit = EditField(list, 0, c.property, c.text, u',');
    EXPECT_EQ(edit.list.has_value(), c.message.empty()) << c.what;
    EXPECT_EQ(edit.message, c.message) << c.what;
    if (edit.list) {
      // An edit of field 0 must leave its neighbour as it was.
      EXPECT_EQ(edit.list->fields[1], list.fields[1]) << c.what;
      EXPECT_EQ(PropertyText(edit.list->fields[0], c.property, u','),
                c.property == FieldProperty::kName ? u"压力" : c.text)
          << c.what;
    }
  }
}

TEST(EditField, AnotherTypeDropsWhatItDoesNotUse) {
  FieldList list = TwoFields();
  // Each step works on the list from the step before. The optional is dereferenced without a
  // check, so these edits have to be ones that are taken.
  list = *EditField(list, 0, FieldProperty::kBits, u"0=过温", u'.').list;
  list = *EditField(list, 0, FieldProperty::kType, u"BYTE", u'.').list;
  EXPECT_EQ(list.fields[0].bitNames, std::vector<std::u16string>{u"过温"});
  list = *EditField(list, 0, FieldProperty::kType, u"STRING", u'.').list;
  EXPECT_TRUE(list.fields[0].bitNames.empty());
  // The length of 1 is carried over from BYTE, as STRING has no fixed length of its own.
  EXPECT_EQ(list.fields[0].length, 1u);
  list = *EditField(list, 0, FieldProperty::kLength, u"12", u'.').list;
  EXPECT_EQ(EditField(list, 0, FieldProperty::kScale, u"0.1", u'.').message,
            u"STRING 不是数值，不能设系数或偏移");
  // An empty scale or offset is the identity again.
  list = *EditField(list, 0, FieldProperty::kType, u"WORD", u'.').list;
  // The type has to be numeric again first, because STRING refuses a scale.
  list = *EditField(list, 0, FieldProperty::kScale, u"0.1", u'.').list;
  list = *EditField(list, 0, FieldProperty::kScale, u"", u'.').list;
  EXPECT_EQ(list.fields[0].scale, Decimal::One());
}

TEST(FieldList, NewFieldsTakeTheNextBytesAndAFreeName) {
  FieldList list = WithNewField({});
  EXPECT_EQ(list.fields[0].name, u"字段1");
  EXPECT_EQ(list.fields[0].at, 0u);
  // A new field is a WORD, so this one now covers bytes 4 and 5 and the next starts at 6.
  list.fields[0].at = 4;
  list = WithNewField(list);
  EXPECT_EQ(list.fields[1].name, u"字段2");
  EXPECT_EQ(list.fields[1].at, 6u);
  Field named;
  named.name = u"温度";
  // The same field is added twice; the second copy gets a number after its name to keep names
  // unique.
  list = WithField(WithField(list, named), named);
  EXPECT_EQ(list.fields[2].name, u"温度");
  EXPECT_EQ(list.fields[3].name, u"温度2");
  list = WithFieldMoved(list, 3, -1);
  EXPECT_EQ(list.fields[2].name, u"温度2");
  // The first field cannot move up, so the list comes back unchanged.
  EXPECT_EQ(WithFieldMoved(list, 0, -1), list);
  EXPECT_EQ(WithoutField(list, 1).fields.size(), 3u);
}

TEST(FieldList, RegistersAreCountedWhereFieldsNameThem) {
  FieldList list{Addressing::kRegister, {}};
  list = WithNewField(list);
  list.fields[0].at = 100;
  list.fields[0] = WithType(list.fields[0], FieldType::kBit);
  list.fields[0].length = 3;
  // Three bytes take two registers.
  EXPECT_EQ(WithNewField(list).fields[1].at, 102u);
  // Text that is no number and a number out of range get different messages for registers, while
  // byte positions use one message for both.
  EXPECT_EQ(EditField(list, 0, FieldProperty::kAt, u"x", u'.').message,
            u"寄存器地址应为 0 到 65535 的整数");
  EXPECT_EQ(EditField(list, 0, FieldProperty::kAt, u"65536", u'.').message,
            u"寄存器地址必须在 0 到 65535 之间");
}

}  // namespace
}  // namespace frames::fields
