// Reading dump text in each form, with hand-written fixtures for the forms
// that no installed tool writes and for the edges of the detection; the
// tools' own output is read in dump_tools_test.cpp.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/byte_text.h"
#include "convert/dump_text.h"
#include "tests/convert/dump_test_util.h"

namespace {

using convert::DumpForm;
using convert::ReadDumpText;
using dump_test::BytesOf;
using dump_test::kNoLimit;

struct FormRow {
  const char* name;
  std::u16string text;
  DumpForm form;
  const char* bytes;  // hex pairs
};

TEST(ReadDumpText, RecognisesEachForm) {
  const std::vector<FormRow> rows = {
      // Plain hex with every separator, prefix and suffix.
      {"Spaced", u"01 03 10", DumpForm::kPlainHex, "01 03 10"},
      {"Compact", u"0103aB", DumpForm::kPlainHex, "01 03 AB"},
      {"TabsAndLineBreaks", u"01\t03\r\n10\n", DumpForm::kPlainHex, "01 03 10"},
      {"Commas", u"01,03, 10", DumpForm::kPlainHex, "01 03 10"},
      {"Colons", u"01:03:10", DumpForm::kPlainHex, "01 03 10"},
      {"Dashes", u"01-03-10", DumpForm::kPlainHex, "01 03 10"},
      {"HexPrefixes", u"0x01, 0x03, 0X10", DumpForm::kPlainHex, "01 03 10"},
      {"EscapePrefixes", u"\\x01\\x03\\X10", DumpForm::kPlainHex, "01 03 10"},
      {"HSuffixes", u"01h 03H 10h", DumpForm::kPlainHex, "01 03 10"},
      {"AssemblerLeadingZero", u"0FFh 0Ah", DumpForm::kPlainHex, "FF 0A"},
      {"PrefixedSingleDigits", u"0x1 0x0", DumpForm::kPlainHex, "01 00"},
      {"PrefixedOddRun", u"0x123", DumpForm::kPlainHex, "01 23"},
      {"PrefixedLongRunInTextOrder", u"0x01020304", DumpForm::kPlainHex, "01 02 03 04"},
      {"Empty", u"", DumpForm::kPlainHex, ""},
      {"SeparatorsOnly", u" \r\n,:-", DumpForm::kPlainHex, ""},
      {"SpacedPairsAreHexNotBase64", u"12 34", DumpForm::kPlainHex, "12 34"},
      {"HexLettersAreHexNotBase64", u"ABCD", DumpForm::kPlainHex, "AB CD"},
      // base64, once the text is not hex.
      {"Base64Padded", u"QUJDREVG", DumpForm::kBase64, "41 42 43 44 45 46"},
      {"Base64Lines", u"QUJD\r\nREVG\r\n", DumpForm::kBase64, "41 42 43 44 45 46"},
      {"Base64OnePad", u"QUI=", DumpForm::kBase64, "41 42"},
      {"Base64UrlSafe", u"-_8=", DumpForm::kBase64, "FB FF"},
      {"Base64Indented", u"  QUJD\n  REVG  ", DumpForm::kBase64, "41 42 43 44 45 46"},
      // Offset columns and printable columns are never data.
      {"XxdPrintableColumnOfHexLetters",
       u"00000000: 3031 3233 3435 3637 3839 6162 6364 6566  0123456789abcdef", DumpForm::kXxd,
       "30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66"},
      {"XxdTrailingBlanksTrimmed", u"00000000: 4120 2020  A", DumpForm::kXxd, "41 20 20 20"},
      {"XxdWithoutPrintableColumn", u"00000000: 4142\r\n00000002: 43", DumpForm::kXxd, "41 42 43"},
      {"HexdumpWithoutPrintableColumn", u"00000000  01 02\n00000002  03",
       DumpForm::kHexdumpCanonical, "01 02 03"},
      {"OdOneLineWithPrintableColumn", u"000000 41 42  >AB<", DumpForm::kOd, "41 42"},
      {"WiresharkHexAndAscii",
       u"0000   10 32 81 80 00 01 00 01 00 00 00 00 06 67 6f 6f   .2...........goo\n"
       u"0010   67 6c 65                                          gle\n",
       DumpForm::kWireshark, "10 32 81 80 00 01 00 01 00 00 00 00 06 67 6f 6f 67 6c 65"},
      {"WiresharkHexOnly", u"0000   10 32 81\n", DumpForm::kWireshark, "10 32 81"},
      {"WiresharkAsciiOfHexLetters", u"0000   61 62 63 64   abcd", DumpForm::kWireshark,
       "61 62 63 64"},
      {"WiresharkOlderLayout",
       u"0000  00 1a 2b 3c 4d 5e 00 1b  2c 3d 4e 5f 08 00 45 00   ..+<M^.. ,=N_..E.\n"
       u"0010  00 41                                              .A",
       DumpForm::kWireshark, "00 1A 2B 3C 4D 5E 00 1B 2C 3D 4E 5F 08 00 45 00 00 41"},
      // Arrays of the languages that write them.
      {"CArray", u"unsigned char data[4] = {0x01, 0x03, 0xff, 0x10};", DumpForm::kByteArray,
       "01 03 FF 10"},
      {"CArrayDecimalsAndCharacters", u"{1, 255, 'A', '\\n'}", DumpForm::kByteArray, "01 FF 41 0A"},
      {"CArrayCommentsAndTrailingComma", u"{ /* head */ 0x01, // first\n 0x02, }",
       DumpForm::kByteArray, "01 02"},
      {"CSharp", u"byte[] frame = new byte[] { 0x01, 0x03 };", DumpForm::kByteArray, "01 03"},
      {"JavaCastsAndNegatives", u"byte[] b = { (byte) 0xFF, -1, -128, 127 };", DumpForm::kByteArray,
       "FF FF 80 7F"},
      {"Go", u"[]byte{0x01, 0x02}", DumpForm::kByteArray, "01 02"},
      {"RustSuffixesAndBinary", u"let x: [u8; 3] = [0x01u8, 2_u8, 0b11];", DumpForm::kByteArray,
       "01 02 03"},
      {"JavaScriptUint8Array", u"new Uint8Array([1, 3, 16])", DumpForm::kByteArray, "01 03 10"},
      {"NodeShowsUint8Array", u"Uint8Array(3) [ 1, 3, 16 ]", DumpForm::kByteArray, "01 03 10"},
      {"PythonList", u"bytes([1, 3, 16])", DumpForm::kByteArray, "01 03 10"},
      {"EmptyArray", u"{}", DumpForm::kByteArray, ""},
      // Quoted literals.
      {"PythonBytes", u"b'\\x01\\x03AB'", DumpForm::kBytesLiteral, "01 03 41 42"},
      {"PythonBytesEscapes", u"b'\\n\\r\\t\\\\\\'\\0'", DumpForm::kBytesLiteral,
       "0A 0D 09 5C 27 00"},
      {"PythonBytesOctal", u"b'\\101\\7'", DumpForm::kBytesLiteral, "41 07"},
      {"PythonBytearrayOverLines", u"bytearray(b'\\x01'\n          b'\\x02')",
       DumpForm::kBytesLiteral, "01 02"},
      {"RustByteString", u"b\"\\x01\\x02\"", DumpForm::kBytesLiteral, "01 02"},
      {"CString", u"\"\\x10\\x32\\x81\"", DumpForm::kStringLiteral, "10 32 81"},
      {"CStringDeclaration", u"unsigned char s[] = \"AB\\x00\";", DumpForm::kStringLiteral,
       "41 42 00"},
      {"JavaScriptStrings", u"'\\x01\\u00ff' + '\\x02';", DumpForm::kStringLiteral, "01 FF 02"},
      {"NodeBuffer", u"<Buffer 01 03 10>", DumpForm::kNodeBuffer, "01 03 10"},
      // The quoted text of fromhex is hex, not characters.
      {"PythonFromHex", u"bytes.fromhex('01 03 ff')", DumpForm::kPlainHex, "01 03 FF"},
      {"PythonBytearrayFromHex", u"x = bytearray.fromhex( \"0a0b\" )", DumpForm::kPlainHex,
       "0A 0B"},
      // Records beyond what objcopy writes.
      {"IntelHexOutOfOrder", u":020010001011CD\n:10000000000102030405060708090A0B0C0D0E0F78",
       DumpForm::kIntelHex, "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11"},
      {"IntelHexLinearBase", u":020000040800F2\r\n:0400000001020304F2\r\n:00000001FF\r\n",
       DumpForm::kIntelHex, "01 02 03 04"},
      {"IntelHexLowerCaseWithoutEnd", u":0400000001020304f2", DumpForm::kIntelHex, "01 02 03 04"},
      {"SRecordHeaderCountAndEnd",
       u"S0060000686472BB\nS10500000102F7\nS104000203F6\nS5030002FA\nS9030000FC",
       DumpForm::kSRecord, "01 02 03"},
  };
  for (const FormRow& row : rows) {
    SCOPED_TRACE(row.name);
    const convert::DumpBytes read = ReadDumpText(row.text, kNoLimit);
    EXPECT_EQ(convert::DumpFormName(read.form), convert::DumpFormName(row.form));
    EXPECT_EQ(read.bytes, BytesOf(row.bytes));
  }
}

struct ErrorRow {
  const char* name;
  std::u16string text;
  std::u16string message;
};

TEST(ReadDumpText, SaysWhereAndWhyReadingStopped) {
  const std::vector<ErrorRow> rows = {
      {"NotAHexDigit", u"01 0G", u"第 1 行第 5 列：“G”不是十六进制数字"},
      {"ControlCharacter", u"01\u000102", u"第 1 行第 3 列：U+0001不是十六进制数字"},
      {"OddRun", u"01 ABC", u"第 1 行第 4 列：“ABC”的十六进制数字个数是奇数"},
      {"PrefixWithoutDigits", u"0x, 01", u"第 1 行第 3 列：“0x”后面没有十六进制数字"},
      {"SecondLine", u"01\r\n02 zz", u"第 2 行第 4 列：“z”不是十六进制数字"},
      {"Base64LastGroupShort", u"QUJDR", u"第 1 行第 5 列：base64 的最后一组不足 4 个字符"},
      {"Base64Unpadded", u"QUJDRU", u"第 1 行第 5 列：base64 的最后一组不足 4 个字符"},
      // A typo in hex stays a hex error, though the text could be base64.
      {"HexTypoBeforeAShortGroup", u"0102030405G", u"第 1 行第 11 列：“G”不是十六进制数字"},
      {"Base64PaddingInside", u"QQ==QQ==", u"第 1 行第 5 列：base64 的“=”只能在末尾"},
      {"Base64BlankInsideIsNotBase64", u"QUJD REVG", u"第 1 行第 1 列：“Q”不是十六进制数字"},
      {"XxdOffsetDoesNotFollow", u"00000000: 0102  ..\n00000004: 0304  ..",
       u"第 2 行第 1 列：偏移 00000004 与前面的数据不符，应为 00000002"},
      {"XxdOddGroup", u"00000000: 010  .", u"第 1 行第 11 列：“010”的十六进制数字个数是奇数"},
      {"XxdStrayLine", u"00000000: 0102  ..\nhello", u"第 2 行第 1 列：这一行不以偏移开头"},
      {"XxdStarAtTheEnd", u"00000000: 0000  ..\n*", u"第 2 行第 2 列：“*”之后缺少下一行的偏移"},
      {"HexdumpStarNotWholeLines", u"00000000  00 00  |..|\n*\n00000005\n",
       u"第 3 行第 1 列：“*”之后的偏移 00000005 不是重复行的整数倍"},
      {"HexdumpAfterTheEnd", u"00000000  41  |A|\n00000001\n00000001  42  |B|",
       u"第 3 行第 1 列：结束的偏移之后还有内容"},
      {"OdOfWordsIsNotRead", u"0000000 0201 0403\n0000004",
       u"第 1 行第 1 列：“0000000”的十六进制数字个数是奇数"},
      {"OdOffsetsFitNoRadix", u"000000 41 42  >AB<\n000009 43  >C<",
       u"第 2 行第 1 列：偏移 000009 与前面的数据不符，应为 000002"},
      {"WiresharkOffsetDoesNotFollow", u"0000   01 02\n0001   03",
       u"第 2 行第 1 列：偏移 0001 与前面的数据不符，应为 0002"},
      {"ArrayValueTooBig", u"{0x100}", u"第 1 行第 2 列：“0x100”超出一个字节的范围"},
      {"ArrayNegativeTooSmall", u"{-129}", u"第 1 行第 2 列：“-129”超出一个字节的范围"},
      {"ArrayLeadingZero", u"{010}", u"第 1 行第 2 列：“010”以 0 开头，不知是八进制还是十进制"},
      {"ArrayNotClosed", u"{1, 2", u"第 1 行第 6 列：数组没有结束"},
      {"ArrayMissingComma", u"{1 2}", u"第 1 行第 4 列：“2”不是“,”，数组的值之间应有逗号"},
      {"TwoArrays", u"{1}\n{2}", u"第 2 行第 1 列：数组之后还有一个数组，一次只读一个"},
      {"NestedArray", u"{{1}}", u"第 1 行第 2 列：“{”不是数组的值"},
      {"ArrayOfNames", u"{x}", u"第 1 行第 2 列：“x”不是数组的值"},
      {"CharacterAtTheEnd", u"{'", u"第 1 行第 2 列：字符常量应是引号中的一个字符"},
      {"CharacterNotClosed", u"{'ab'}", u"第 1 行第 2 列：字符常量应是引号中的一个字符"},
      {"StringNotClosed", u"b'\\x01", u"第 1 行第 7 列：字符串没有结束"},
      {"StringShortHexEscape", u"b'\\x1'", u"第 1 行第 3 列：“\\x”后面应是两位十六进制数字"},
      {"StringNotAscii", u"'é'", u"第 1 行第 2 列：“é”不是 ASCII 字符，不是一个字节"},
      {"StringRawPrefix", u"rb'\\x01'", u"第 1 行第 1 列：不认识字符串前缀“rb”"},
      {"StringUnknownEscape", u"'\\q'", u"第 1 行第 2 列：未知的转义“\\q”"},
      {"StringWithTail", u"b'\\x01' x", u"第 1 行第 9 列：“x”不是字符串的一部分"},
      {"FromHexBadDigit", u"bytes.fromhex(\n'01 0g')", u"第 2 行第 6 列：“g”不是十六进制数字"},
      {"FromHexNotClosed", u"bytes.fromhex('01", u"第 1 行第 18 列：字符串没有结束"},
      {"JavaScriptHexBuffer", u"Buffer.from('0103', 'hex')",
       u"第 1 行第 21 列：“'”不是字符串的一部分"},
      {"NodeBufferCut", u"<Buffer 01 02 ... 48 more bytes>",
       u"第 1 行第 15 列：Buffer 的显示被截断了（“...”），少了后面的字节"},
      {"IntelHexChecksum", u":0100000041BF",
       u"第 1 行第 12 列：校验和错误：记录中是 BF，算出的是 BE"},
      {"IntelHexLength", u":0200000041BD",
       u"第 1 行第 2 列：长度不符：记录的长度是 2 字节，实有 1 字节"},
      {"IntelHexUnknownType", u":00000006FA", u"第 1 行第 8 列：不认识记录类型 06"},
      {"IntelHexGap", u":0100000041BE\n:0100020042BB",
       u"第 2 行第 1 列：数据不连续：地址 0x0002 之前缺少 1 字节（前一段止于 0x0001）"},
      {"IntelHexOverlap", u":0200000041427B\n:0100010043BB",
       u"第 2 行第 1 列：地址 0x0001 的数据与前面的数据重叠"},
      {"IntelHexAfterTheEnd", u":00000001FF\n:0100000041BE",
       u"第 2 行第 1 列：结束记录（类型 01）之后还有内容"},
      {"IntelHexStrayLine", u":0100000041BE\nxyz", u"第 2 行第 1 列：“x”不是记录的开头“:”"},
      {"SRecordChecksum", u"S10500000102F8",
       u"第 1 行第 13 列：校验和错误：记录中是 F8，算出的是 F7"},
      {"SRecordCount", u"S10500000102F7\nS5030003F9",
       u"第 2 行第 1 列：记录数不符：S5 记下 3 条，实有 1 条数据记录"},
      {"SRecordReservedType", u"S4030000FC", u"第 1 行第 1 列：不认识记录类型 S4"},
  };
  for (const ErrorRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(dump_test::ReadError(row.text, kNoLimit), row.message);
  }
}

TEST(ReadDumpText, RefusesMoreBytesThanTheLimit) {
  EXPECT_EQ(ReadDumpText(u"01 02", 2).bytes, BytesOf("01 02"));
  EXPECT_EQ(dump_test::ReadError(u"01 02 03", 2), u"第 1 行第 7 列：数据超过 2 字节的上限");
  // A "*" that stands for more lines than the limit allows stops at the limit.
  EXPECT_EQ(dump_test::ReadError(u"00000000  00 00  |..|\n*\n00100000\n", 1024),
            u"第 3 行第 1 列：数据超过 1,024 字节的上限");
}

TEST(GroupedCount, PutsACommaBetweenGroupsOfThree) {
  EXPECT_EQ(convert::GroupedCount(0), u"0");
  EXPECT_EQ(convert::GroupedCount(999), u"999");
  EXPECT_EQ(convert::GroupedCount(1024), u"1,024");
  EXPECT_EQ(convert::GroupedCount(67108864), u"67,108,864");
}

struct WriterRow {
  const char* name;
  std::u16string (*write)(convert::ByteView);
  const char* bytes;
  std::u16string text;
};

TEST(ByteText, WritesEachForm) {
  const std::vector<WriterRow> rows = {
      {"SpacedEmpty", convert::SpacedHexText, "", u""},
      {"Spaced", convert::SpacedHexText, "01 AB 00", u"01 AB 00"},
      {"Compact", convert::CompactHexText, "01 ab 00", u"01AB00"},
      {"CArrayOneLine", convert::CArrayText, "01 ab", u"{0x01, 0xAB}"},
      {"CArrayEmpty", convert::CArrayText, "", u"{}"},
      {"CArraySixteenPerLine", convert::CArrayText,
       "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10",
       u"{\n    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, "
       u"0x0D, 0x0E, 0x0F,\n    0x10\n}"},
      {"PythonBytes", convert::PythonBytesText, "01 ab 27", u"b'\\x01\\xab\\x27'"},
      {"PythonBytesEmpty", convert::PythonBytesText, "", u"b''"},
      {"Base64NoPadding", convert::Base64Text, "41 42 43", u"QUJD"},
      {"Base64TwoPads", convert::Base64Text, "41", u"QQ=="},
      {"Base64OnePad", convert::Base64Text, "41 42", u"QUI="},
      {"Base64Empty", convert::Base64Text, "", u""},
  };
  for (const WriterRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.write(BytesOf(row.bytes)), row.text);
  }
}

TEST(ByteText, PairsAppendedInPiecesAreOneText) {
  std::u16string text;
  convert::AppendSpacedHex(text, BytesOf(""));
  EXPECT_EQ(text, u"");
  convert::AppendSpacedHex(text, BytesOf("01 02"));
  convert::AppendSpacedHex(text, BytesOf(""));
  convert::AppendSpacedHex(text, BytesOf("AB"));
  EXPECT_EQ(text, u"01 02 AB");
  // Past the buffer of a thousand bytes.
  const convert::Bytes many = dump_test::EveryByteShuffled(2500, 3);
  text.clear();
  convert::AppendSpacedHex(text, many);
  EXPECT_EQ(text, convert::SpacedHexText(many));
  EXPECT_EQ(ReadDumpText(text, kNoLimit).bytes, many);
}

// What the writers give reads back to the same bytes, in the form it names.
TEST(ByteText, ReadsBackToTheSameBytes) {
  const convert::Bytes bytes = dump_test::EveryByteShuffled(300, 7);
  EXPECT_EQ(ReadDumpText(convert::SpacedHexText(bytes), kNoLimit).bytes, bytes);
  EXPECT_EQ(ReadDumpText(convert::CompactHexText(bytes), kNoLimit).bytes, bytes);
  const convert::DumpBytes array = ReadDumpText(convert::CArrayText(bytes), kNoLimit);
  EXPECT_EQ(array.form, DumpForm::kByteArray);
  EXPECT_EQ(array.bytes, bytes);
  const convert::DumpBytes literal = ReadDumpText(convert::PythonBytesText(bytes), kNoLimit);
  EXPECT_EQ(literal.form, DumpForm::kBytesLiteral);
  EXPECT_EQ(literal.bytes, bytes);
  const convert::DumpBytes base64 = ReadDumpText(convert::Base64Text(bytes), kNoLimit);
  EXPECT_EQ(base64.form, DumpForm::kBase64);
  EXPECT_EQ(base64.bytes, bytes);
}

}  // namespace
