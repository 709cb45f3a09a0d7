// Fields read in frames against the window's own readings of the same bytes,
// and against the slow reference for scale, offset, BCD and flags.

#include "analysis/fields/field_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "analysis/fields/line_frames.h"
#include "analysis/frm_digital_tools.h"
#include "analysis/line_prefix.h"
#include "convert/control_picture.h"
#include "convert/conversion_error.h"
#include "tests/support/field_reference.h"

namespace analysis {
namespace {

using frames::fields::Decimal;
using frames::fields::FieldType;

// Texts are compared and streamed into the failure messages as UTF-8, since std::ostream has no
// operator<< for UTF-16 strings.
std::string Utf8(std::u16string_view text) {
  return convert::ToUtf8(text);
}

// Each byte but the first gets a space before it, so {0x0A, 0xFF} gives "0A FF", or "0a ff" with
// lower set. An empty list gives an empty text.
std::u16string Spaced(const std::vector<std::uint8_t>& bytes, bool lower = false) {
  std::u16string text;
  for (const std::uint8_t byte : bytes) {
    const std::u16string_view digits = lower ? u"0123456789abcdef" : u"0123456789ABCDEF";
    text += text.empty() ? u"" : u" ";
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
  }
  return text;
}

// Frames that reach the corners of every reading: negative numbers, the
// largest ones, NaN and infinity, control characters, then random bytes.
std::vector<std::vector<std::uint8_t>> CornerFrames() {
  // Read with the high byte first, the second frame is the most negative QWORD followed by the
  // largest positive one. The third is 1.0 as a FLOAT, a FLOAT NaN, then infinity as a DOUBLE. In
  // the fourth, E4 B8 AD is one character in UTF-8, so a string field can also start or end in the
  // middle of it.
  std::vector<std::vector<std::uint8_t>> frames = {
      std::vector<std::uint8_t>(16, 0xFF),
      {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
       0xFF},
      {0x3F, 0x80, 0x00, 0x00, 0x7F, 0xC0, 0x00, 0x00, 0x7F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00,
       0x00},
      {0x00, 0x0A, 0x0D, 0x41, 0x7F, 0xE4, 0xB8, 0xAD, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
       0x01},
  };
  // The seed is fixed and the standard defines the output of mt19937, so the same four frames come
  // out on every run and a failure can be repeated.
  std::mt19937 random(27);
  for (int k = 0; k < 4; ++k) {
    std::vector<std::uint8_t> bytes(16);
    for (std::uint8_t& byte : bytes) {
      byte = static_cast<std::uint8_t>(random());
    }
    frames.push_back(bytes);
  }
  return frames;
}

// The frames as the lines of a data text, some with a time stamp, some in
// lower case.
std::u16string LinesOf(const std::vector<std::vector<std::uint8_t>>& frames) {
  std::u16string text;
  for (std::size_t index = 0; index < frames.size(); ++index) {
    // Frames 1, 4 and 7 get a stamp, such as "[12:00:01.125]", with non-ASCII marks behind it, so
    // character positions differ from line to line. The index becomes a single digit, which holds
    // for at most ten frames.
    text += index % 3 == 1 ? u"[12:00:0" + std::u16string(1, static_cast<char16_t>(u'0' + index)) +
                                 u".125] 收←◆"
                           : u"";
    text += Spaced(frames[index], index % 2 == 1) + u"\r\n";
  }
  return text;
}

// The arguments are set after WithType, so they win over whatever it chose for the same members.
// The name "f" is the one the summaries further down expect.
Field MakeField(FieldType type, std::uint32_t at, std::uint32_t length, int order, bool isSigned) {
  Field field = frames::fields::WithType(Field{}, type);
  field.name = u"f";
  field.at = at;
  field.length = length;
  field.order = order;
  field.isSigned = isSigned;
  return field;
}

// What the window shows for the field's bytes: 十进制 for the types it
// reads, else the 全部读数 cell of the type and order.
std::u16string WindowReading(const std::u16string& text, CharSpan span, const Field& field) {
  TFrmDigitalTools form;
  WindowState& state = form.State();
  state.txtData.Load(text, static_cast<int>(span.start), static_cast<int>(span.length));
  const std::u16string_view selected = std::u16string_view(text).substr(span.start, span.length);
  // A row that is read once has its only value in column 0. The other rows have a column for each
  // byte order, picked by the field's order.
  const auto cell = [&](ReadingRow row) {
    return ReadAll(selected, state.decimalSeparator)
        .At(row, ReadsOnce(row) ? 0 : field.order)
        .value;
  };
  // This is empty for a QWORD, so it may be dereferenced only after the early returns below. It is
  // empty for BCD too, so a BCD field must not be passed to this function.
  const std::optional<ReadingChoice> choice = ChoiceForField(field);
  if (field.type == FieldType::kQword) {
    return cell(field.isSigned ? ReadingRow::kQwordSigned : ReadingRow::kQwordUnsigned);
  }
  if (field.type == FieldType::kDouble) {
    return cell(ReadingRow::kDouble);
  }
  if (field.type == FieldType::kDword && !field.isSigned) {
    // The window reads every DWORD signed; 全部读数 has the unsigned row.
    return cell(ReadingRow::kDwordUnsigned);
  }
  // The options must stand before the mouse-up, which reads the selection with them and fills
  // txt10. Types without a choice of byte order or sign fall back to order 0 and unsigned.
  state.radioType = choice->radioType;
  state.radioRev = choice->radioRev.value_or(0);
  state.chkIsSign = choice->chkIsSign.value_or(false);
  form.txtDataMouseUp();
  std::u16string shown = state.txt10.Text();
  // The cell shows control characters as visible pictures, so the window's text is mapped the same
  // way. Otherwise a string field over 00 0A 0D in the fourth corner frame would differ.
  std::transform(shown.begin(), shown.end(), shown.begin(), convert::ControlPicture);
  return shown;
}

TEST(FieldReading, EqualsTheWindowsReadingOfTheSameBytes) {
  const std::vector<std::vector<std::uint8_t>> bytes = CornerFrames();
  const std::u16string text = LinesOf(bytes);
  const FieldFrames frames = DecodeLineFrames(text);
  ASSERT_EQ(frames.frames.size(), bytes.size());
  struct Shape {
    FieldType type;
    std::uint32_t length;
  };
  // Bits and strings have no single length, so several are tried. The other types come with the
  // one length they read.
  const Shape shapes[] = {
      {FieldType::kBit, 1},    {FieldType::kBit, 3},    {FieldType::kBit, 4},
      {FieldType::kByte, 1},   {FieldType::kWord, 2},   {FieldType::kDword, 4},
      {FieldType::kQword, 8},  {FieldType::kFloat, 4},  {FieldType::kDouble, 8},
      {FieldType::kString, 1}, {FieldType::kString, 7},
  };
  int compared = 0;
  for (std::size_t frame = 0; frame < bytes.size(); ++frame) {
    for (const Shape& shape : shapes) {
      // Every start at which the shape still fits in 16 bytes is tried, aligned or not: a WORD
      // starts at 0 to 14, a seven-byte string at 0 to 9.
      for (std::uint32_t at = 0; at + shape.length <= 16; ++at) {
        for (int order = 0; order < 4; ++order) {
          for (const bool isSigned : {false, true}) {
            // A type without byte orders is compared in order 0 alone, and one without a sign as
            // unsigned alone. Other combinations are not options the window could be set to.
            if ((order != 0 && !frames::fields::OrderApplies(shape.type, shape.length)) ||
                (isSigned && !frames::fields::HasSign(shape.type))) {
              continue;
            }
            const Field field = MakeField(shape.type, at, shape.length, order, isSigned);
            const FieldCell cell = ReadFieldCell(frames, frame, field, u'.');
            const std::optional<CharSpan> span = FieldCharacters(text, frames, frame, field);
            // This is an assertion that ends the test because the span is dereferenced for the
            // window's reading just below.
            ASSERT_TRUE(span);
            ASSERT_EQ(cell.state, CellState::kValue);
            EXPECT_EQ(Utf8(cell.text), Utf8(WindowReading(text, *span, field)))
                << "frame " << frame << " " << Utf8(frames::fields::TypeName(shape.type)) << " at "
                << at << " order " << order << (isSigned ? " signed" : "");
            ++compared;
          }
        }
      }
    }
  }
  // The count guards the loops themselves: if the conditions above came to skip nearly everything,
  // the test would otherwise pass without having compared much.
  EXPECT_GT(compared, 2000);
}

TEST(FieldReading, TheCharactersOfACellAreItsBytes) {
  // The second line has a stamp, a mark, two bytes written together and a double space, so a
  // byte's characters cannot be worked out as three times its index.
  const std::u16string text = u"01 02 03\r\n[09:00:00] RX: 0a0b 0C  0d\r\nFF";
  const FieldFrames frames = DecodeLineFrames(text);
  ASSERT_EQ(frames.frames.size(), 3u);
  // Types without a fixed length get one byte here. A field without any characters gives "none",
  // which no expected text below can match.
  const auto chars = [&](std::size_t frame, std::uint32_t at, FieldType type) {
    const Field field =
        MakeField(type, at, frames::fields::FixedLength(type).value_or(1), 0, false);
    const std::optional<CharSpan> span = FieldCharacters(text, frames, frame, field);
    return span ? Utf8(text.substr(span->start, span->length)) : std::string("none");
  };
  EXPECT_EQ(chars(0, 1, FieldType::kWord), "02 03");
  EXPECT_EQ(chars(1, 0, FieldType::kByte), "0a");
  EXPECT_EQ(chars(1, 1, FieldType::kWord), "0b 0C");
  // The span runs from the first digit of the first byte to the last digit of the last one, so
  // both spaces between them belong to it.
  EXPECT_EQ(chars(1, 2, FieldType::kWord), "0C  0d");
  // A frame that does not hold the field: the frame's own bytes.
  EXPECT_EQ(chars(2, 0, FieldType::kWord), "FF");
  EXPECT_EQ(chars(0, 2, FieldType::kDword), "01 02 03");
}

struct Scaled {
  const char* what;
  support::ReferenceField reference;
};

// The field of a reference, as the product's field list holds it.
Field FieldOf(const support::ReferenceField& reference, FieldType type) {
  Field field =
      MakeField(type, static_cast<std::uint32_t>(reference.at),
                static_cast<std::uint32_t>(reference.length), reference.order, reference.isSigned);
  // Widening char by char is enough because the numbers are plain ASCII. The dereference relies on
  // each text in the scale list parsing with a point as separator, whatever separator the cells
  // are later shown with.
  field.scale = *frames::fields::ParseDecimal(
                     std::u16string(reference.scale.begin(), reference.scale.end()), u'.')
                     .value;
  field.offset = *frames::fields::ParseDecimal(
                      std::u16string(reference.offset.begin(), reference.offset.end()), u'.')
                      .value;
  field.bitNames = reference.bits;
  return field;
}

// BCD and floats return from the first switch, so the second sees integers alone. That matters for
// a BCD length of 3, which would otherwise fall to the default and become a QWORD.
FieldType TypeOf(const support::ReferenceField& reference) {
  switch (reference.kind) {
    case support::ReferenceField::kBcd:
      return FieldType::kBcd;
    case support::ReferenceField::kFloat:
      return reference.length == 4 ? FieldType::kFloat : FieldType::kDouble;
    case support::ReferenceField::kInteger:
      break;
  }
  switch (reference.length) {
    case 1:
      return FieldType::kByte;
    case 2:
      return FieldType::kWord;
    case 4:
      return FieldType::kDword;
    default:
      return FieldType::kQword;
  }
}

TEST(FieldReading, ScaleOffsetBcdAndFlagsAgreeWithTheReference) {
  using support::ReferenceField;
  std::vector<std::vector<std::uint8_t>> bytes = CornerFrames();
  // BCD that reads (12 34 56 78, 00 99) beside BCD that does not.
  bytes.push_back({0x12, 0x34, 0x56, 0x78, 0x00, 0x99, 0x09, 0x1A, 0x00, 0x00, 0x00, 0x00, 0x00,
                   0x00, 0x00, 0x00});
  const std::u16string text = LinesOf(bytes);
  const FieldFrames frames = DecodeLineFrames(text);
  // Each pair is a scale and an offset. Among them are a negative scale, an exponent, and trailing
  // zeros in "0.10" and "0.00". The reference takes them as text, while the field takes the parsed
  // decimals.
  const std::vector<std::pair<std::string, std::string>> scales = {
      {"0.1", "0"},    {"0.01", "-40"},  {"0.25", "0.5"},     {"-1.5", "0"},   {"1000", "3"},
      {"1.5E-3", "0"}, {"1", "-273.15"}, {"0.000001", "0.1"}, {"3.3", "0.00"}, {"0.10", "0"},
  };
  // One entry per bit of a WORD, with names at index 0, 2 and 15 and the rest empty. The byte
  // field below takes the first eight, so it never gets the last name.
  const std::vector<std::u16string> names = {u"过温", u"", u"欠压", u"", u"", u"", u"", u"",
                                             u"",     u"", u"",     u"", u"", u"", u"", u"故障"};
  int compared = 0;
  for (std::size_t frame = 0; frame < bytes.size(); ++frame) {
    // Steps of 3 give the starts 0, 3, 6, 9, 12 and 15, both even and odd. At 6 a two-byte BCD
    // field meets 09 1A in the added frame, where A is no decimal digit.
    for (std::size_t at = 0; at < 16; at += 3) {
      for (int order = 0; order < 4; ++order) {
        // The list is built anew for each start and order because the loop over it may reset a
        // reference's order.
        std::vector<ReferenceField> fields;
        for (const std::size_t length : {1u, 2u, 4u, 8u}) {
          for (const bool isSigned : {false, true}) {
            for (const auto& [k, b] : scales) {
              fields.push_back({ReferenceField::kInteger, at, length, order, isSigned, k, b, {}});
            }
          }
        }
        for (const std::size_t length : {4u, 8u}) {
          for (const auto& [k, b] : scales) {
            fields.push_back({ReferenceField::kFloat, at, length, order, false, k, b, {}});
          }
        }
        for (const std::size_t length : {1u, 2u, 3u, 4u}) {
          fields.push_back({ReferenceField::kBcd, at, length, order, false, "1", "0", {}});
          fields.push_back({ReferenceField::kBcd, at, length, order, false, "0.1", "-2", {}});
        }
        fields.push_back({ReferenceField::kInteger,
                          at,
                          1,
                          0,
                          false,
                          "1",
                          "0",
                          {names.begin(), names.begin() + 8}});
        fields.push_back({ReferenceField::kInteger, at, 2, order, false, "1", "0", names});
        for (ReferenceField& reference : fields) {
          if (reference.at + reference.length > 16) {
            continue;
          }
          const FieldType type = TypeOf(reference);
          // The order is cleared before FieldOf copies it, so the field and the reference agree on
          // it. A field without byte orders is thus compared the same way in each of the four
          // rounds.
          if (!frames::fields::OrderApplies(type, static_cast<std::uint32_t>(reference.length))) {
            reference.order = 0;
          }
          const Field field = FieldOf(reference, type);
          // A field that is not valid in itself would make the comparison meaningless, so the test
          // ends here and points at the test data instead of the reading.
          ASSERT_EQ(frames::fields::FieldProblem(field, frames::fields::Addressing::kByte),
                    std::nullopt);
          const FieldCell cell = ReadFieldCell(frames, frame, field, u',');
          EXPECT_EQ(Utf8(cell.text),
                    Utf8(support::ReferenceFieldText(bytes[frame], reference, u',')))
              << "frame " << frame << " " << Utf8(frames::fields::TypeName(type)) << " at "
              << reference.at << " order " << reference.order << " ×" << reference.scale << " +"
              << reference.offset;
          ++compared;
        }
      }
    }
  }
  // 110 fields are listed for each start and order. All fit at 0, 3 and 6, 80 at 9 and at 12, and
  // 23 at 15, which makes 513. Times 4 orders and 9 frames that is 18468 comparisons, so the bound
  // is a loose one.
  EXPECT_GT(compared, 3000);
}

TEST(FieldReading, AFrameThatDoesNotHoldTheFieldSaysWhy) {
  const std::u16string text =
      u"01 02 03\r\n"
      u"01 02 x3 04\r\n"
      u"01 02 0\r\n"
      u"01 02 0 y\r\n"
      u"10:00:02 01 02\r\n";
  const FieldFrames frames = DecodeLineFrames(text);
  ASSERT_EQ(frames.frames.size(), 5u);
  const Field word = MakeField(FieldType::kWord, 1, 2, 0, false);
  const Field far = MakeField(FieldType::kWord, 2, 2, 0, false);
  EXPECT_EQ(ReadFieldCell(frames, 0, word, u'.'), (FieldCell{CellState::kValue, u"515"}));
  EXPECT_EQ(ReadFieldCell(frames, 0, far, u'.'), (FieldCell{CellState::kTooShort, u"帧太短"}));
  EXPECT_EQ(ReadFieldCell(frames, 1, word, u'.'),
            (FieldCell{CellState::kNotHex, u"第 7 列不是十六进制数字"}));
  EXPECT_EQ(ReadFieldCell(frames, 2, word, u'.'),
            (FieldCell{CellState::kOddDigit, u"第 7 列的数字不成对"}));
  // The lone 0 looks for its partner past the space and meets y. The column reported is therefore
  // that of y, the ninth counted from 1, and not that of the digit.
  EXPECT_EQ(ReadFieldCell(frames, 3, word, u'.'),
            (FieldCell{CellState::kNotHex, u"第 9 列不是十六进制数字"}));
  EXPECT_EQ(ReadFieldCell(frames, 4, MakeField(FieldType::kByte, 0, 1, 0, false), u'.'),
            (FieldCell{CellState::kAmbiguousTime, u"行首是时间戳还是字节无法确定"}));
  // Chosen, it shows the time in doubt.
  EXPECT_EQ(FieldCharacters(text, frames, 4, word),
            (CharSpan{static_cast<std::uint32_t>(text.find(u"10:00:02")), 8}));
  // What the frames hold still reads.
  EXPECT_EQ(ReadFieldCell(frames, 1, MakeField(FieldType::kWord, 0, 2, 0, false), u'.').text,
            u"258");
  // No line gives more than three bytes and this field needs four, so it has no number in any
  // frame, whatever the reason its cell gives.
  for (std::size_t frame = 0; frame < 5; ++frame) {
    EXPECT_TRUE(std::isnan(FieldNumber(frames, frame, far)));
  }
}

TEST(FieldReading, RegistersAreFoundByTheirAddress) {
  // Two responses of registers: 100..102 and 200..201, as a Modbus source
  // would give them.
  FieldFrames frames;
  frames.addressing = frames::fields::Addressing::kRegister;
  // Registers 100 to 102 hold 10, 11 and 12 in the first six bytes. Registers 200 and 201 hold
  // 0x0100 and 0xFFFF in the last four.
  frames.bytes = {0x00, 0x0A, 0x00, 0x0B, 0x00, 0x0C, 0x01, 0x00, 0xFF, 0xFF};
  for (std::uint32_t byte = 0; byte < frames.bytes.size(); ++byte) {
    // Made-up positions, as if the digits began at character 100 and each byte took two digits and
    // a space: byte 2 stands at 106, byte 6 at 118.
    frames.byteChars.push_back({100 + 3 * byte, 2});
  }
  const auto response = [](std::uint32_t number, std::uint32_t byteStart, std::uint32_t byteCount,
                           std::uint32_t firstAddress) {
    FrameRecord frame;
    frame.number = number;
    frame.byteStart = byteStart;
    frame.byteCount = byteCount;
    frame.firstAddress = firstAddress;
    return frame;
  };
  frames.frames.push_back(response(1, 0, 6, 100));
  frames.frames.push_back(response(2, 6, 4, 200));
  // The position counts registers while the length counts bytes, so length 2 is one register and
  // length 4 is two.
  const Field r101 = MakeField(FieldType::kWord, 101, 2, 0, false);
  const Field r201 = MakeField(FieldType::kWord, 201, 2, 0, true);
  const Field r200 = MakeField(FieldType::kDword, 200, 4, 0, false);
  EXPECT_EQ(ReadFieldCell(frames, 0, r101, u'.').text, u"11");
  EXPECT_EQ(ReadFieldCell(frames, 1, r101, u'.'), (FieldCell{CellState::kNotInFrame, u"不在本帧"}));
  EXPECT_EQ(ReadFieldCell(frames, 1, r201, u'.').text, u"-1");
  // Register 200 is the high word: 0x0100FFFF = 16777216 + 65535 = 16842751.
  EXPECT_EQ(ReadFieldCell(frames, 1, r200, u'.').text, u"16842751");
  EXPECT_EQ(ReadFieldCell(frames, 0, r200, u'.').state, CellState::kNotInFrame);
  // The text can be empty because the answer comes from byteChars. Register 101 is bytes 2 and 3,
  // at 106 and 109, so its span ends at 111 and is 5 long.
  EXPECT_EQ(FieldCharacters(u"", frames, 0, r101), (CharSpan{106, 5}));
  EXPECT_EQ(FieldCharacters(u"", frames, 1, r200), (CharSpan{118, 11}));
}

TEST(FieldColumns, HoldTheNumbersTheCellsShow) {
  const std::vector<std::vector<std::uint8_t>> bytes = CornerFrames();
  const FieldFrames frames = DecodeLineFrames(LinesOf(bytes));
  std::vector<Field> fields = {
      MakeField(FieldType::kWord, 0, 2, 1, true),   MakeField(FieldType::kDword, 2, 4, 3, false),
      MakeField(FieldType::kQword, 8, 8, 2, true),  MakeField(FieldType::kFloat, 4, 4, 0, false),
      MakeField(FieldType::kBcd, 0, 2, 0, false),   MakeField(FieldType::kString, 0, 4, 0, false),
      MakeField(FieldType::kByte, 15, 1, 0, false),
  };
  fields[0].scale = {1, 1};
  fields[0].offset = {-40, 0};
  // With a bit name the cell shows flags instead of a number, so the loop below checks this column
  // against the raw byte.
  fields[6].bitNames = {u"a"};
  const std::atomic<bool> cancel{false};
  std::size_t reported = 0;
  const FieldColumns columns =
      ReadFieldColumns(frames, fields, cancel, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, bytes.size());
        reported = done;
      });
  EXPECT_EQ(reported, bytes.size());
  ASSERT_EQ(columns.numbers.size(), fields.size());
  EXPECT_TRUE(columns.numbers[5].empty());
  for (std::size_t field = 0; field < fields.size(); ++field) {
    // A string has no numbers and its column is empty, so indexing it by frame would run out of
    // bounds.
    if (field == 5) {
      continue;
    }
    for (std::size_t frame = 0; frame < bytes.size(); ++frame) {
      const double number = columns.numbers[field][frame];
      const FieldCell cell = ReadFieldCell(frames, frame, fields[field], u'.');
      // The column holds NaN wherever there is nothing to plot or compute with: BCD digits that do
      // not read, NaN itself, and also infinity.
      if (cell.state != CellState::kValue || cell.text == u"NAN" ||
          cell.text.find(u"INF") != std::u16string::npos) {
        EXPECT_TRUE(std::isnan(number)) << field << " " << frame;
        continue;
      }
      if (field == 6) {
        EXPECT_EQ(number, bytes[frame][15]);
        continue;
      }
      const double shown = std::stod(Utf8(cell.text));
      // A double cannot hold every QWORD exactly, so the tolerance grows with the value: about
      // 92000 for one near 9.2e18. Below 100000 the fixed 1e-9 is the larger of the two and
      // applies.
      EXPECT_NEAR(number, shown, std::max(std::abs(shown) * 1e-14, 1e-9))
          << field << " " << frame << " " << Utf8(cell.text);
    }
  }
  // The flag is set before the call, so the result must say it was cancelled. The progress
  // callback is left empty.
  const std::atomic<bool> cancelled{true};
  EXPECT_TRUE(ReadFieldColumns(frames, fields, cancelled, {}).cancelled);
}

TEST(ChoiceForField, NamesTheOptionsOfTheTypesTheWindowReads) {
  EXPECT_EQ(ChoiceForField(MakeField(FieldType::kWord, 0, 2, 3, true)),
            (ReadingChoice{kWord, 3, true}));
  EXPECT_EQ(ChoiceForField(MakeField(FieldType::kByte, 0, 1, 0, false)),
            (ReadingChoice{kByte, std::nullopt, false}));
  // An unsigned DWORD leaves the sign option unset, as the window has none for it. That is why
  // WindowReading takes this type from the table of all readings instead.
  EXPECT_EQ(ChoiceForField(MakeField(FieldType::kDword, 0, 4, 2, false)),
            (ReadingChoice{kDword, 2, std::nullopt}));
  EXPECT_EQ(ChoiceForField(MakeField(FieldType::kBit, 0, 3, 0, false)),
            (ReadingChoice{kBit, std::nullopt, std::nullopt}));
  EXPECT_EQ(ChoiceForField(MakeField(FieldType::kQword, 0, 8, 0, false)), std::nullopt);
  EXPECT_EQ(ChoiceForField(MakeField(FieldType::kBcd, 0, 2, 0, false)), std::nullopt);
}

}  // namespace
}  // namespace analysis

namespace analysis {
namespace {

TEST(TableSummary, CountsFramesAndNamesFieldsNoFrameHolds) {
  // Without a range the whole text is read, through a default LineRange. The table shares
  // ownership of the frames, so they outlive this call.
  const auto table = [](std::u16string_view text, std::vector<Field> fields,
                        std::optional<LineRange> lines = std::nullopt) {
    return FieldTable(
        std::make_shared<const FieldFrames>(DecodeLineFrames(text, lines.value_or(LineRange{}))),
        std::move(fields), u'.');
  };
  Field far = MakeField(FieldType::kWord, 3, 2, 0, false);
  far.name = u"远";
  const Field near = MakeField(FieldType::kByte, 0, 1, 0, false);
  EXPECT_EQ(TableSummary(table(u"01 02 03\r\n\r\n# x\r\n04 05", {near, far}), false),
            u"共 2 帧；2 行没有字节，未列出（第 2 行起）；字段“远”超出所有帧（最长 3 字节）");
  // The lines start at characters 0, 4 and 8, so the range 4 to 10 covers the second and third.
  // They keep their numbers from the whole text.
  EXPECT_EQ(TableSummary(table(u"01\r\n02\r\n03", {near}, LineRange{4, 10}), true),
            u"共 2 帧（选中的第 2–3 行）");
  EXPECT_EQ(TableSummary(table(u"zz", {near}), false),
            u"没有帧：数据文本中没有可读的字节；1 行没有字节，未列出（第 1 行起）");
  // Lines that start with a time in doubt still count as frames, unlike lines without bytes. The
  // message quotes the first such time.
  EXPECT_EQ(TableSummary(table(u"01\r\n10:00:02 02\r\n01:02:03:04 03", {near}), false),
            u"共 3 帧；2 行未读取（第 2 行起）：" + AmbiguousTimeMessage(u"10:00:02"));
  // Row and field are counted from 0 here, while the summary counts lines from 1. The second line
  // has no stamp, so its summary goes straight from the line to the field.
  const FieldTable stamped = table(u"[10:00:00.5] 01 02\r\n03 04", {near});
  EXPECT_EQ(CellSummary(stamped, 0, 0), u"第 1 行 10:00:00.5 f：1");
  EXPECT_EQ(CellSummary(stamped, 1, 0), u"第 2 行 f：3");
}

}  // namespace
}  // namespace analysis
