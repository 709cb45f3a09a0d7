// 字段表 over the responses of Modbus 帧: which responses are frames, where
// their bytes stand in the data text (also across a line's time stamp and in
// ASCII), fields found by register address reading what the Modbus window's
// register table shows, and 添加为字段 from a selected register.

#include "analysis/fields/modbus_field_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/fields/field_from_selection.h"
#include "analysis/fields/field_reading.h"
#include "analysis/window_state.h"
#include "tests/analysis/marked_text.h"
#include "tests/support/modbus_frames.h"

namespace analysis {
namespace {

using frames::fields::Field;
using frames::fields::FieldType;
using support::Bytes;

// The digits are written in upper case, two per byte with a space between, so byte n of a frame
// starts at character 3n of its text.
std::u16string Spaced(const Bytes& bytes) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  for (const std::uint8_t byte : bytes) {
    text += text.empty() ? u"" : u" ";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

// The address counts registers and the length counts bytes: a DWORD at 10 has length 4 and covers
// registers 10 and 11.
Field RegisterField(FieldType type, std::uint32_t address, std::uint32_t length, int order = 0) {
  Field field = frames::fields::WithType(Field{}, type);
  field.name = u"f";
  field.at = address;
  field.length = length;
  field.order = order;
  return field;
}

// Holding registers 10..13: 23.5 as a FLOAT, then 1.0 with its words swapped.
const Bytes kRead = support::RtuFrame(1, {0x03, 0x00, 0x0A, 0x00, 0x04});
// After the function code, 0x08 is the number of value bytes, four registers of two. A response
// does not carry its start address, so register 10 is known only from the request it is paired
// with.
const Bytes kAnswer =
    support::RtuFrame(1, {0x03, 0x08, 0x41, 0xBC, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x80});

// The frame is taken by value, so the shared constants stay intact. Flipping every bit of the last
// byte is sure to change the checksum; the frame must not be empty.
Bytes WithBadCrc(Bytes frame) {
  frame.back() ^= 0xFF;
  return frame;
}

// What the characters of each byte of a frame are.
std::vector<std::u16string> ByteTexts(std::u16string_view text, const FieldFrames& frames,
                                      const FrameRecord& frame) {
  // byteChars runs over the bytes of all frames in one list, so a frame's own bytes are reached by
  // adding byteStart.
  std::vector<std::u16string> texts;
  for (std::uint32_t byte = 0; byte < frame.byteCount; ++byte) {
    const CharSpan span = frames.byteChars[frame.byteStart + byte];
    texts.emplace_back(text.substr(span.start, span.length));
  }
  return texts;
}

TEST(ModbusFieldFrames, AreTheResponsesThatCarryAddressedRegisters) {
  const Bytes coils = support::RtuFrame(2, {0x01, 0x00, 0x13, 0x00, 0x0A});
  const Bytes coilAnswer = support::RtuFrame(2, {0x01, 0x02, 0xCD, 0x01});
  const Bytes input = support::RtuFrame(3, {0x04, 0x00, 0x64, 0x00, 0x01});
  const Bytes inputAnswer = support::RtuFrame(3, {0x04, 0x02, 0x12, 0x34});
  // Requests alternate with their responses, so each response finds its address in the row before
  // it. Rows 6 and 8 are stamped on either side of midnight to test the time between them.
  const std::u16string text = u"[10:00:00.000] TX " + Spaced(kRead) +         // row 1
                              u"\r\n[10:00:00.050] RX " + Spaced(kAnswer) +   // 2: a frame
                              u"\r\n" + Spaced(coils) +                       // 3
                              u"\r\n" + Spaced(coilAnswer) +                  // 4: coils, counted
                              u"\r\n" + Spaced(input) +                       // 5
                              u"\r\n[23:59:59.900] " + Spaced(inputAnswer) +  // 6: a frame
                              u"\r\n" + Spaced(kRead) +                       // 7
                              u"\r\n[00:00:00.100] " + Spaced(WithBadCrc(kAnswer));  // 8
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  ASSERT_EQ(decoding.capture.entries.size(), 8u);
  const FieldFrames frames = ReadModbusFrames(text, decoding);
  EXPECT_EQ(frames.addressing, frames::fields::Addressing::kRegister);
  // The frames are the responses in rows 2, 6 and 8. The coil response in row 4 has no register
  // values, so it is counted as skipped. Requests are neither frames nor skipped.
  ASSERT_EQ(frames.frames.size(), 3u);
  EXPECT_EQ(frames.skippedLines, 1u);
  EXPECT_EQ(frames.firstSkippedLine, 4u);

  const FrameRecord& holding = frames.frames[0];
  EXPECT_EQ(holding.number, 2u);
  EXPECT_EQ(holding.firstAddress, 10u);
  EXPECT_EQ(ByteTexts(text, frames, holding),
            (std::vector<std::u16string>{u"41", u"BC", u"00", u"00", u"00", u"00", u"3F", u"80"}));
  EXPECT_EQ(frames.StampOf(holding), u"10:00:00.050");
  EXPECT_EQ(frames.frames[1].number, 6u);
  EXPECT_EQ(frames.frames[1].firstAddress, 100u);
  EXPECT_EQ(frames.frames[1].problem, FrameProblem::kNone);
  // Past midnight the time counts on.
  EXPECT_EQ(frames.frames[2].time - frames.frames[1].time, 200.0);
  // A response whose check fails stays in the list, so its row can be seen, but its fields give
  // the reason instead of a value.
  EXPECT_EQ(frames.frames[2].problem, FrameProblem::kCheckFailed);

  const Field value = RegisterField(FieldType::kWord, 100, 2);
  // Register 100 holds 12 34, and 0x1234 is 4660. The same field has no value in the first
  // response, which covers registers 10 to 13.
  EXPECT_EQ(ReadFieldCell(frames, 1, value, u'.').text, u"4660");
  EXPECT_EQ(ReadFieldCell(frames, 0, value, u'.'),
            (FieldCell{CellState::kNotInFrame, u"不在本帧"}));
  EXPECT_EQ(ReadFieldCell(frames, 2, RegisterField(FieldType::kFloat, 10, 4), u'.'),
            (FieldCell{CellState::kCheckFailed, u"校验错误"}));
  // A DWORD at 13 also needs register 14, one past the end of the longest response, so the summary
  // has to name this field as held by none.
  Field far = RegisterField(FieldType::kDword, 13, 4);
  far.name = u"远";
  const FieldTable table(std::make_shared<const FieldFrames>(frames),
                         {RegisterField(FieldType::kFloat, 10, 4), value, far}, u'.');
  EXPECT_EQ(table.Header(0), u"Modbus 行");
  EXPECT_EQ(TableSummary(table, false),
            u"共 3 帧：Modbus 帧窗口中带寄存器值的响应；1 个响应未列出（Modbus 第 4 行起）："
            u"它们的值是线圈或离散输入，或没有配对的请求而不知地址；1 帧校验错误，未读取；"
            u"字段“远”不在任何响应中");
  EXPECT_EQ(CellSummary(table, 0, 0), u"Modbus 第 2 行 10:00:00.050 f：23.5");
}

// Every field by register address reads what the Modbus window's register
// table shows for the same registers, in every byte order.
TEST(ModbusFieldFrames, FieldsReadWhatTheRegisterTableShows) {
  const std::u16string text = Spaced(kRead) + u" " + Spaced(kAnswer);
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  const FieldFrames frames = ReadModbusFrames(text, decoding);
  ASSERT_EQ(frames.frames.size(), 1u);
  // Entry 1 is the response; entry 0 is the request before it.
  const RegisterTable registers = RegistersOf(decoding, 1, u'.');
  struct Shape {
    FieldType type;
    std::uint32_t length;
    RegisterColumn column;
  };
  const Shape shapes[] = {{FieldType::kDword, 4, RegisterColumn::kDword},
                          {FieldType::kFloat, 4, RegisterColumn::kFloat},
                          {FieldType::kQword, 8, RegisterColumn::kQword},
                          {FieldType::kDouble, 8, RegisterColumn::kDouble}};
  for (std::uint32_t row = 0; row < 4; ++row) {
    const std::uint32_t address = 10 + row;
    EXPECT_EQ(ReadFieldCell(frames, 0, RegisterField(FieldType::kWord, address, 2), u'.').text,
              registers.rows[row].cells[static_cast<int>(RegisterColumn::kUnsigned)]);
    for (const Shape& shape : shapes) {
      for (int order = 0; order < kReadingOrderCount; ++order) {
        SCOPED_TRACE(::testing::Message() << "register " << address << ", type "
                                          << static_cast<int>(shape.type) << ", order " << order);
        // The four byte orders of a type stand in neighbouring columns, so the order is added to
        // the type's first column.
        const std::u16string& shown =
            registers.rows[row].cells[static_cast<std::size_t>(shape.column) + order];
        const FieldCell cell =
            ReadFieldCell(frames, 0, RegisterField(shape.type, address, shape.length, order), u'.');
        // The table leaves a cell empty where the type would run past register 13. A DWORD does so
        // in the last row, while a QWORD fits only in the first. The field must refuse in the same
        // places.
        if (shown.empty()) {
          EXPECT_EQ(cell.state, CellState::kNotInFrame);
        } else {
          EXPECT_EQ(cell.text, shown);
        }
      }
    }
  }
}

// A response split over lines, a time stamp between; and one of ASCII,
// whose bytes are two characters each: each byte's characters are its own.
TEST(ModbusFieldFrames, BytesAreFoundAcrossLinesAndInASCII) {
  const std::u16string answer = Spaced(kAnswer);
  // The first 11 characters are "01 03 08 41", so the line breaks inside the first register.
  // Skipping character 11, the space, puts BC behind the stamp on the next line.
  const std::u16string split =
      Spaced(kRead) + u"\n" + answer.substr(0, 11) + u"\n[10:00:00.500] RX " + answer.substr(12);
  const ModbusDecoding decoding = DecodeModbus(split, 0, split.size());
  const FieldFrames frames = ReadModbusFrames(split, decoding);
  ASSERT_EQ(frames.frames.size(), 1u);
  EXPECT_EQ(ByteTexts(split, frames, frames.frames[0]),
            (std::vector<std::u16string>{u"41", u"BC", u"00", u"00", u"00", u"00", u"3F", u"80"}));

  Bytes ascii = support::AsciiFrame(1, {0x03, 0x00, 0x0A, 0x00, 0x01});
  const Bytes asciiAnswer = support::AsciiFrame(1, {0x03, 0x02, 0x12, 0x34});
  ascii.insert(ascii.end(), asciiAnswer.begin(), asciiAnswer.end());
  // Each ASCII character of the frames is itself written as two hex digits here, so one value byte
  // takes two characters of the frame and five of this text.
  const std::u16string text = Spaced(ascii);
  const ModbusDecoding asciiDecoding = DecodeModbus(text, 0, text.size());
  const FieldFrames asciiFrames = ReadModbusFrames(text, asciiDecoding);
  ASSERT_EQ(asciiFrames.frames.size(), 1u);
  EXPECT_TRUE(asciiFrames.asciiCharacters);
  // 0x12 is the characters '1' '2', 0x34 '3' '4'.
  EXPECT_EQ(ByteTexts(text, asciiFrames, asciiFrames.frames[0]),
            (std::vector<std::u16string>{u"31 32", u"33 34"}));
  const Field word = RegisterField(FieldType::kWord, 10, 2);
  EXPECT_EQ(ReadFieldCell(asciiFrames, 0, word, u'.').text, u"4660");
  // What the text holds under this field is characters, not the two bytes of a WORD, so the option
  // to choose in the window is the string type.
  EXPECT_EQ(ChoiceForFieldIn(asciiFrames, word)->radioType, kString);
}

TEST(ModbusFieldFrames, ReadInSlicesAsInOnePass) {
  const support::ModbusTraffic traffic = support::MakeRtuTraffic(4000);
  const std::u16string text = Spaced(traffic.bytes);
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  const FieldFrames whole = ReadModbusFrames(text, decoding);
  ASSERT_GT(whole.frames.size(), 20u);
  // Continue is called with a bound that grows by 7 until Done, so the reader has to keep its
  // place between calls. Finish takes the result only after that.
  ModbusFrameReader reader(decoding);
  for (std::size_t until = 7; !reader.Done(); until += 7) {
    reader.Continue(text, until);
  }
  const FieldFrames sliced = reader.Finish();
  EXPECT_EQ(sliced.bytes, whole.bytes);
  EXPECT_EQ(sliced.byteChars, whole.byteChars);
  ASSERT_EQ(sliced.frames.size(), whole.frames.size());
  // Each byte's characters are its digits, from a checkpoint as the window finds them.
  for (std::size_t byte = 0; byte < whole.bytes.size(); byte += 97) {
    const CharSpan span = whole.byteChars[byte];
    ASSERT_EQ(span.length, 2u);
    const std::uint8_t read = static_cast<std::uint8_t>(std::stoi(
        std::string(text.begin() + span.start, text.begin() + span.start + 2), nullptr, 16));
    EXPECT_EQ(read, whole.bytes[byte]) << byte;
  }
}

struct Chosen {
  const char* what;
  std::size_t first;  // the characters selected
  std::size_t length;
  int type;
  // The field's address and length; none (0) for a refusal with the message.
  std::uint32_t address = 0;
  // Zero bytes marks a case that must be refused, and only then is the message compared.
  std::uint32_t bytes = 0;
  std::u16string_view message = {};
};

TEST(ModbusFieldFrames, AddedAsAFieldFromTheSelectedRegisters) {
  // "01 03 00 0A 00 04 …" then the answer from character 27: its values from 36.
  const std::u16string text = Spaced(kRead) + u"\r\n" + Spaced(kAnswer);
  // The cases count from the first value digit, three characters to a byte: +6 is the third value
  // byte, the start of register 11, and +18 the seventh, the start of register 13. The offset +3
  // is the low byte of register 10, and -3 the byte count before the values.
  const std::size_t values = text.find(u"41 BC");
  const ModbusDecoding decoding = DecodeModbus(text, 0, text.size());
  const FieldFrames frames = ReadModbusFrames(text, decoding);
  const Chosen cases[] = {
      {"a register as a WORD", values + 6, 5, kWord, 11, 2},
      {"two as a FLOAT, spaces around", values - 1, 13, kFloat, 10, 4},
      {"the last register", values + 18, 5, kWord, 13, 2},
      {"a low byte", values + 3, 5, kWord, 0, 0,
       u"选区应从一个寄存器的高字节起：字段按寄存器地址定位"},
      {"half a byte", values + 1, 4, kWord, 0, 0,
       u"选区应从一个字节的第一个数字起，到一个字节的第二个数字止"},
      {"the request", 0, 5, kWord, 0, 0, u"选区不在 Modbus 帧窗口读出的响应的寄存器值中"},
      {"the byte count", values - 3, 2, kByte, 0, 0,
       u"选区不在 Modbus 帧窗口读出的响应的寄存器值中"},
      {"three bytes as a WORD", values, 8, kWord, 0, 0, u"选区有 3 个字节，WORD 读 2 个字节"},
  };
  for (const Chosen& c : cases) {
    SCOPED_TRACE(c.what);
    WindowState state;
    // The selection is set through Load and the type through radioType, the two things of the
    // window that these cases vary.
    state.txtData.Load(text, static_cast<int>(c.first), static_cast<int>(c.length));
    state.radioType = c.type;
    const FieldFromSelection made = MakeRegisterFieldFromSelection(state, frames, {});
    if (c.bytes == 0) {
      EXPECT_FALSE(made.field);
      EXPECT_EQ(made.message, c.message);
      continue;
    }
    ASSERT_TRUE(made.field) << std::string(made.message.begin(), made.message.end());
    EXPECT_EQ(made.field->at, c.address);
    EXPECT_EQ(made.field->length, c.bytes);
    // A field made from a selection must also pass the rules for register addressing, not merely
    // have the expected address and length.
    EXPECT_EQ(frames::fields::FieldProblem(*made.field, frames::fields::Addressing::kRegister),
              std::nullopt);
  }
}

}  // namespace
}  // namespace analysis
