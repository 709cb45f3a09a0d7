/*
 * Checks how selected text in the data box becomes a field of a frame. Each case puts marked text,
 * a type, a byte order and a sign setting into a window state and asks for a field. Cases with a
 * length compare the field made; the others must give no field and the next message of a second
 * list.
 */
#include "analysis/fields/field_from_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/conversion_error.h"
#include "tests/analysis/marked_text.h"

namespace analysis {
namespace {

using frames::fields::Field;
using frames::fields::FieldType;

// Turns both sides of a comparison into UTF-8 so that a failure prints readable text.
std::string Utf8(std::u16string_view text) {
  return convert::ToUtf8(text);
}

// A case that is to be refused leaves out the last five values. Its message must be put at the
// matching place in messages, as the two lists are tied by order alone.
struct Made {
  const char* what;
  std::u16string data;  // marked
  int type;
  int order;
  bool isSigned;
  // The field's position, type, length, order and sign; none (length 0)
  // for the messages below, in their order.
  std::uint32_t at = 0;
  // The default has no meaning for a refused case; length is what tells the two kinds apart.
  FieldType fieldType = FieldType::kWord;
  std::uint32_t length = 0;
  int fieldOrder = 0;
  bool fieldSigned = false;
};

TEST(FieldFromSelection, TakesTheAnalysisOfTheSelection) {
  // Positions count bytes within the line, from 0 and behind a stamp: 0C in the second case is
  // byte 2 of its own line. Settings without meaning for a type are dropped: BYTE comes out with
  // order 0 although 2 was set, and FLOAT as unsigned. DWORD comes out signed even with the box
  // unchecked.
  const Made cases[] = {
      {"a WORD", u"01 02 [03 04] 05", kWord, 3, true, 2, FieldType::kWord, 2, 3, true},
      {"on the second line, behind a stamp", u"01 02⏎12:00:00 收←◆0A 0B [0C 0D 0E 0F]", kFloat, 1,
       true, 2, FieldType::kFloat, 4, 1, false},
      {"spaces and the break around it", u"01[ 02 ⏎]03", kByte, 2, true, 1, FieldType::kByte, 1, 0,
       true},
      {"a DWORD reads signed as the window reads it", u"[01 02 03 04]", kDword, 0, false, 0,
       FieldType::kDword, 4, 0, true},
      {"BIT of three bytes", u"00 [01 02 03]", kBit, 2, true, 1, FieldType::kBit, 3, 0, false},
      {"STRING", u"00 [41 42 43 44 45]", kString, 3, false, 1, FieldType::kString, 5, 0, false},
      {"digits split by a space", u"0 1 [0 2]", kByte, 0, false, 1, FieldType::kByte, 1, 0, false},
      {"nothing selected", u"01 |02", kWord, 0, false},
      {"two lines", u"01 [02⏎03] 04", kWord, 0, false},
      {"half a byte", u"01 0[2 03]", kWord, 0, false},
      {"a byte and a half", u"01 [02 0]3", kWord, 0, false},
      {"in the stamp", u"[12:00]:00.5 01 02", kWord, 0, false},
      {"a time that may be bytes", u"12:00:00 [01 02]", kWord, 0, false},
      {"past the stop", u"01 02 zz [03 04]", kWord, 0, false},
      {"three bytes as a WORD", u"[01 02 03]", kWord, 0, false},
      {"five bytes of BIT", u"[01 02 03 04 05]", kBit, 0, false},
      {"a line without bytes", u"x[yz]", kWord, 0, false},
  };
  // Columns in the messages count from 1: in "01 02 zz" the first z has index 6 and is reported as
  // column 7.
  const std::u16string messages[] = {
      u"先在数据文本中选中要作为字段的字节",
      u"选区跨越了多行：字段只能取一行之内的字节",
      u"选区应从一个字节的第一个数字起，到一个字节的第二个数字止",
      u"选区应从一个字节的第一个数字起，到一个字节的第二个数字止",
      u"选区从本行的时间戳或方向标记开始，不是帧的字节",
      u"这一行行首的“12:00:00”可能是时间戳，也可能是以“:”分隔的字节，无法确定："
      u"时间戳请带上毫秒（如 .000）、方括号或方向标记，字节请以空格分隔",
      u"选区在本行读取停止处（第 7 列）之后",
      u"选区有 3 个字节，WORD 读 2 个字节",
      u"选区有 5 个字节，BIT 最多读 4 个字节",
      u"这一行没有可读的字节",
  };
  std::size_t refused = 0;
  for (const Made& c : cases) {
    WindowState state;
    const testing::MarkedText marked = testing::ParseMarked(c.data);
    state.txtData.Load(marked.text, marked.selStart, marked.selLength);
    state.radioType = c.type;
    state.radioRev = c.order;
    state.chkIsSign = c.isSigned;
    // Two names are already taken. The new field is called 字段3 even though 字段2 is free.
    const FieldFromSelection made = MakeFieldFromSelection(state, {u"字段1", u"温度"});
    if (c.length == 0) {
      // Keeps the index below within messages if a refusing case is added without its text.
      ASSERT_LT(refused, std::size(messages));
      EXPECT_FALSE(made.field) << c.what;
      EXPECT_EQ(Utf8(made.message), Utf8(messages[refused++])) << c.what;
      continue;
    }
    // Must end the test on failure, since the field is dereferenced next.
    ASSERT_TRUE(made.field) << c.what << ": " << Utf8(made.message);
    const Field& field = *made.field;
    EXPECT_EQ(field.name, u"字段3") << c.what;
    EXPECT_EQ(field.at, c.at) << c.what;
    EXPECT_EQ(field.type, c.fieldType) << c.what;
    EXPECT_EQ(field.length, c.length) << c.what;
    EXPECT_EQ(field.order, c.fieldOrder) << c.what;
    EXPECT_EQ(field.isSigned, c.fieldSigned) << c.what;
    // A field made from a selection must also pass the general check of fields, with positions
    // counted in bytes.
    EXPECT_EQ(frames::fields::FieldProblem(field, frames::fields::Addressing::kByte), std::nullopt);
  }
  // Catches messages left over, for example after a refusing case was removed.
  EXPECT_EQ(refused, std::size(messages));
}

}  // namespace
}  // namespace analysis
