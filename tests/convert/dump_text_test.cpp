// Reading dump text in each form, with hand-written fixtures for the forms
// that no installed tool writes and for the edges of the detection; the
// tools' own output is read in dump_tools_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/byte_text.h"
#include "convert/conversion_error.h"
#include "convert/dump_text.h"
#include "tests/convert/dump_test_util.h"
#include "tests/support/dump_writers.h"

namespace {

using convert::DumpForm;
using convert::ReadDumpText;
using dump_test::BytesOf;
using dump_test::kNoLimit;

// One text, the form it must be recognised as and the bytes it must give. BytesOf reads the pairs
// in steps of three characters, so exactly one separator has to stand between two pairs.
struct FormRow {
  const char* name;
  std::u16string text;
  DumpForm form;
  const char* bytes;  // hex pairs
};

// No row gives the reader a hint, so this checks the choice of the form as well as the decoding.
// The form needs its own check because the forms overlap: ABCD is also well-formed base64, with
// other bytes. Texts that stay open between two readings are in the table of errors further down.
TEST(ReadDumpText, RecognisesEachForm) {
  // Little-endian words are turned round, so the od word 0201 gives 01 02. Where od ends on an odd
  // byte, the last word 0011 stands at octal 20, which is 16, and the end offset 21 is 17: one
  // byte of the word is data, the 11, and the 00 is filling. In the gdb row with x/2dh the h means
  // two bytes a value, so -1 gives FF FF and 258, which is 0x0102, gives 02 01.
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
      {"Base64Padded", u"YWJjZGVm", DumpForm::kBase64, "61 62 63 64 65 66"},
      {"Base64Lines", u"YWJj\r\nZGVm\r\nZw==\r\n", DumpForm::kBase64, "61 62 63 64 65 66 67"},
      {"Base64OnePad", u"QUI=", DumpForm::kBase64, "41 42"},
      {"Base64UrlSafe", u"-_8=", DumpForm::kBase64, "FB FF"},
      {"Base64Indented", u"  YWJj\n  ZGVm  ", DumpForm::kBase64, "61 62 63 64 65 66"},
      // Dashes only, as a table's border: separators of plain hex, no bytes.
      {"TableBorderIsNoBytes", u"--------", DumpForm::kPlainHex, ""},
      // Offset columns and printable columns are never data.
      {"XxdPrintableColumnOfHexLetters",
       u"00000000: 3031 3233 3435 3637 3839 6162 6364 6566  0123456789abcdef", DumpForm::kXxd,
       "30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66"},
      {"XxdTrailingBlanksTrimmed", u"00000000: 4120 2020  A", DumpForm::kXxd, "41 20 20 20"},
      {"XxdWithoutPrintableColumn", u"00000000: 4142\r\n00000002: 43", DumpForm::kXxd, "41 42 43"},
      // The column decides xxd -e for the whole dump, also where it starts
      // with a blank (the gap before it is then three blanks).
      {"XxdLittleEndianColumnStartingWithABlank",
       u"00000000: 43424120 47464544   ABCDEFG\n00000008:   4a4948           HIJ",
       DumpForm::kXxdLittleEndian, "20 41 42 43 44 45 46 47 48 49 4A"},
      {"XxdColumnStartingWithABlank", u"00000000: 2041 4243   ABC", DumpForm::kXxd, "20 41 42 43"},
      {"XxdBitsNeverHex", u"00000000: 01000001 01000010  AB", DumpForm::kXxdBits, "41 42"},
      {"XxdDecimalOffsets",
       u"00000000: 4142 4344 4546 4748 494a 4b4c 4d4e 4f50  ABCDEFGHIJKLMNOP\n"
       u"00000016: 51                                       Q",
       DumpForm::kXxd, "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51"},
      {"HexdumpWithoutPrintableColumn", u"00000000  01 02\n00000002  03",
       DumpForm::kHexdumpCanonical, "01 02 03"},
      {"OdOneLineWithPrintableColumn", u"000000 41 42  >AB<", DumpForm::kOd, "41 42"},
      // od's default offsets are octal: 020 after the "*" is 16, not 32.
      {"OdOctalOffsetAfterARepeat", u"0000000 00 00 00 00 00 00 00 00\n*\n0000020 01 02\n0000022\n",
       DumpForm::kOd, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 02"},
      // A further -t type under each line is checked, not read.
      {"OdHexAndDecimal", u"000000  41  42\n        65  66\n000002", DumpForm::kOd, "41 42"},
      {"OdWordsOddEnd", u"0000000 0201 0403 0605 0807 0a09 0c0b 0e0d 100f\n0000020 0011\n0000021",
       DumpForm::kOd, "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11"},
      {"OdWordsColumnShowsTheEnd", u"000000 04030201 00000005  >.....<", DumpForm::kOd,
       "01 02 03 04 05"},
      {"HexdumpWords", u"0000000 4241 4443\n0000004", DumpForm::kHexdumpWords, "41 42 43 44"},
      {"HexdumpWordsOddEnd", u"0000000    4241    0043\n0000003", DumpForm::kHexdumpWords,
       "41 42 43"},
      // Offsets alone: the same no bytes under every reading.
      {"LoneOffsetOfSevenDigits", u"0000025\n", DumpForm::kHexdumpWords, ""},
      {"GdbBytes", u"0x4010:\t0x4d\t0x5a", DumpForm::kGdb, "4D 5A"},
      {"GdbSymbolsAndBlanks",
       u"0x4010 <buf>:    0x4d    0x5a    0x01    0x02    0x03    0x04    0x05    0x06\n"
       u"0x4018 <buf+8>:  0x07",
       DumpForm::kGdb, "4D 5A 01 02 03 04 05 06 07"},
      {"GdbSymbolWithSpaces", u"0x4010 <f(int, char) const+16>:\t0x01", DumpForm::kGdb, "01"},
      {"GdbDecimalSizeFromTheStep", u"0x4010:\t68\t32\t1\t2\t3\t4\t5\t6\n0x4018:\t7",
       DumpForm::kGdb, "44 20 01 02 03 04 05 06 07"},
      {"GdbDecimalSizeFromTheCommand", u"(gdb) x/2dh buf\n0x4010 <buf>:\t-1\t258", DumpForm::kGdb,
       "FF FF 02 01"},
      {"GdbWords", u"0x4010:\t0x04030201\t0x08070605", DumpForm::kGdb, "01 02 03 04 05 06 07 08"},
      {"TcpdumpPackets",
       u"12:00:00.000000 IP 10.0.0.1 > 10.0.0.2: ICMP echo request\n\t0x0000:  4142 4344 45"
       u"                             ABCDE\n12:00:01.000000 IP x\n\t0x0000:  2122"
       u"                                     !\"",
       DumpForm::kTcpdump, "41 42 43 44 45 21 22"},
      {"ObjdumpSections",
       u"\nm.o:     file format elf64-x86-64\n\nContents of section .rodata:\n"
       u" 0000 41424344 45                           ABCDE           \n"
       u"Contents of section .data:\n 0010 01                                   .",
       DumpForm::kObjdump, "41 42 43 44 45 01"},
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
    // Puts the row's name into each failure below; since the checks are EXPECTs, the remaining
    // rows still run after one fails.
    SCOPED_TRACE(row.name);
    // kNoLimit is 2 to the power of 40, far above what these texts can give, so the size limit
    // plays no part here.
    const convert::DumpBytes read = ReadDumpText(row.text, kNoLimit);
    // Compared by name so that a mismatch prints something readable. This tells two forms apart
    // only as long as their names differ, which the ChoosableDumpForms test checks for the forms
    // that can be chosen.
    EXPECT_EQ(convert::DumpFormName(read.form), convert::DumpFormName(row.form));
    EXPECT_EQ(read.bytes, BytesOf(row.bytes));
  }
}

// A text that must be refused, with the complete message including the position, so a change of
// wording or of column shows up as a failure.
struct ErrorRow {
  const char* name;
  std::u16string text;
  std::u16string message;
};

TEST(ReadDumpText, SaysWhereAndWhyReadingStopped) {
  // The byte counts in the ambiguous rows follow from the offsets. After a line of zeros and a
  // "*", 0000160 is 112 in octal, so with the final 01 there are 113 bytes; in decimal it is 160,
  // which makes 161. Likewise 0001000 is 4,096 in hexdump's hex and 512 in od's octal. In the
  // Intel HEX checksum row the record's bytes add up to 0x42, and 0x100 - 0x42 is BE, not BF. In
  // the S-record row they add up to 08, whose complement is F7.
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
      {"HexdumpStarForNoLine", u"00000000  41 42  |AB|\n*\n00000002\n",
       u"第 3 行第 1 列：“*”之后的偏移 00000002 紧接着上一行：“*”没有代替任何一行"},
      // A line dropped between lines of zeros, which od writes once and "*".
      {"OdRepeatWrittenOutWhereOthersAreStarred",
       u"0000000 00 00 00 00 00 00 00 00\n0000010 00 00 00 00 00 00 00 00\n*\n"
       u"0000040 01\n0000041",
       u"第 2 行第 1 "
       u"列：这一行与上一行相同，这份输出却在别处把这样的行写成了“*”：中间可能少了一行"},
      {"HexdumpAfterTheEnd", u"00000000  41  |A|\n00000001\n00000001  42  |B|",
       u"第 3 行第 1 列：结束的偏移之后还有内容"},
      // Dumps that fit two readings with other bytes, and say where they part.
      {"OdOctalOrDecimalOffsets",
       u"0000000 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n*\n0000160 01\n0000161",
       u"第 3 行第 9 列：这段文字可以读作“od（偏移为八进制）”，得 113 字节；也可以读作“od -A d"
       u"（偏移为十进制）”，得 161 字节；两者从这里起不同，无法确定是哪一种。请在“粘贴为十六进制”"
       u"的子菜单中选择偏移的进制，或加 -v 重新输出（不省略重复的行）"},
      {"HexdumpOrOdOffsets", u"0000000 ffff ffff ffff ffff ffff ffff ffff ffff\n*\n0001000\n",
       u"第 3 行第 1 列：这段文字可以读作“hexdump（16 位小端字）”，得 4,096 字节；也可以读作“od”，"
       u"得 512 字节；两者从这里起不同，无法确定是哪一种。请在“粘贴为十六进制”的子菜单中选择格式"},
      {"XxdOrXxdLittleEndian", u"00000000: 01000000 02000000  ........",
       u"第 1 行第 11 列：这段文字可以读作“xxd”，得 8 字节；也可以读作“xxd -e”，得 8 字节；"
       u"两者从这里起不同，无法确定是哪一种。请在“粘贴为十六进制”的子菜单中选择格式"},
      {"LoneOffsetOrFourBytes", u"00000010\n",
       u"第 1 行第 1 列：这段文字可以读作“hexdump -C”，得 0 字节；也可以读作“十六进制”，得 4 字节；"
       u"两者从这里起不同，无法确定是哪一种。请在“粘贴为十六进制”的子菜单中选择格式"},
      {"OdWordsWithoutOffsetsOrHex", u" 2044 3c82\n",
       u"第 1 行第 2 列：这段文字可以读作“十六进制”，得 4 字节；也可以读作“od”，得 4 字节；"
       u"两者从这里起不同，无法确定是哪一种。请在“粘贴为十六进制”的子菜单中选择格式"},
      {"Base32", u"JBSWY3DPEHPK3PXP",
       u"第 1 行第 1 列：这段文字只用了 base32 的字符，长度也合 base32，不能确定是 base64；"
       u"若确是 base64，请在“粘贴为十六进制”的子菜单中选择 base64"},
      // Texts that are not base64 as encoders write it.
      {"DecimalList", u"100\n200\n255\n128", u"第 1 行第 1 列：“100”的十六进制数字个数是奇数"},
      {"TableBorder", u"+--------+",
       u"第 1 行第 2 列：“-”与前面的“+”“/”或“-”“_”不是同一种 base64 字母表"},
      // Offsets and addresses are never data.
      {"AddressOfAnUnknownLayout", u"0x0040: 01 02",
       u"第 1 行第 1 列：“0x0040:”像是地址或偏移（后面跟着“:”），不读作数据"},
      {"XxdColumnDoesNotShowTheBytes", u"00000000: 4142  AC",
       u"第 1 行第 17 列：文字栏“AC”与这一行的字节不符"},
      {"XxdColumnOnSomeLinesOnly", u"00000000: 4142  AB\n00000002: 4344",
       u"第 2 行第 15 列：这一行缺少其他行都有的文字栏"},
      {"XxdShortLineInTheMiddle",
       u"00000000: 4142 4344  ABCD\n00000004: 45         E\n00000005: 4647       FG",
       u"第 3 行第 1 列：上一行只有 1 字节，不是最后一行却比第一行短"},
      {"XxdStarAfterBytesThatAreNotZero", u"00000000: 4142  AB\n*\n00000010: 43  C",
       u"第 2 行第 1 列：xxd 的“*”只代替全为 0 的行，上一行却不全是 0"},
      // Neither bits nor hex: the hex reading got further, to the column.
      {"XxdBitsThatAreNotBits", u"00000000: 01000002  .",
       u"第 1 行第 21 列：文字栏“.”与这一行的字节不符"},
      {"OdTypeThatCannotBeChecked", u"0000000 41 42\n          A   B\n0000002",
       u"第 2 行第 11 列：这一行应是上一行的字节的另一种 -t 格式，却对不上（只核对得了 x、o、u、d；"
       u"-t c、a、f 的行请不要一起复制）"},
      {"OdOtherTypeOfOtherBytes", u"000000  41  42\n        65  67\n000002",
       u"第 2 行第 9 列：这一行应是上一行的字节的另一种 -t 格式，却对不上（只核对得了 x、o、u、d；"
       u"-t c、a、f 的行请不要一起复制）"},
      {"OdWordsEndWithoutItsOffset", u"0000000 0201 0003",
       u"第 1 行第 14 列：没有结束偏移的一行，看不出最后一个字“0003”是 1 个还是 2 个字节"},
      {"HexdumpEndInsideAWordOfOtherBytes", u"0000000 4241 4443\n0000003",
       u"第 2 行第 1 列：结束的偏移落在最后一个字中间，而它多出的字节不是 0"},
      {"GdbOneLineOfDecimals", u"0x4010:\t8260\t15490",
       u"第 1 行第 9 列：只有一行 gdb 的十进制输出，看不出每个值是几个字节；请连同“(gdb) "
       u"x/…”这一行一起复制"},
      {"GdbOctal", u"0x4010:\t0104\t040\n0x4012:\t0", u"第 1 行第 9 列：“0104”不是十进制的整数"},
      {"GdbSignedAndUnsigned", u"0x4010:\t200\t-1\n0x4012:\t1",
       u"第 1 行第 13 列：既有负数又有超出有符号范围的数：不是同一种 x/d 或 x/u 的输出"},
      {"GdbAddressDoesNotFollow",
       u"0x4010:\t0x04030201\t0x08070605\t0x0c0b0a09\t0x100f0e0d\n0x4018:\t0x0a09",
       u"第 2 行第 1 列：地址 0x4018 与前面的数据不符，应为 0x4020"},
      {"GdbGiantsFourALine", u"0x4010:\t1\t2\t3\t4\n0x4030:\t5",
       u"第 1 行第 1 列：这一行有 4 个值，gdb 每行只写 2 个这样大的值"},
      {"GdbShortLineInTheMiddle", u"0x4010:\t0x01\t0x02\n0x4012:\t0x03",
       u"第 2 行第 1 列：上一行的值比 gdb 每行写的少，却不是最后一行"},
      {"GdbOtherOutput", u"0x4010:\t0x01\nCannot access memory at address 0x4011",
       u"第 2 行第 1 列：这一行不是 gdb 的 x 命令输出的一行（应以地址 0x… 开头）"},
      {"GdbCommandOfStrings", u"(gdb) x/2s buf\n0x4010:\t0x01",
       u"第 1 行第 10 列：x 命令的格式“s”读不成字节：只读得了 x、z、u、d"},
      {"TcpdumpHeaderInsideAPacket",
       u"\t0x0000:  4142 4344 4546 4748 494a 4b4c 4d4e 4f50\nIP x\n\t0x0010:  5152",
       u"第 3 行第 2 列：包的第一行应从偏移 0x0000 开始"},
      // tcpdump prints a packet of a link type it cannot decode twice.
      {"TcpdumpPacketPrintedTwice",
       u"22:13:20.000000 UNSUPPORTED\n\t0x0000:  511b                                     Q.\n"
       u"\t0x0000:  511b                                     Q.\n",
       u"第 3 行第 2 列：偏移又从 0x0000 "
       u"开始，前面却没有新包的首行：是下一个包，还是同一个包又输出了"
       u"一次？"},
      {"TcpdumpColumnOfOtherBytes", u"\t0x0000:  4142  AC",
       u"第 1 行第 17 列：文字栏“AC”与这一行的字节不符"},
      {"ObjdumpStrayLine", u"Contents of section .data:\n 0000 41  A\nx",
       u"第 3 行第 1 列：这一行不是 objdump -s 的输出"},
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
    // ReadError also returns a text when the reading succeeds, with the number of bytes and the
    // form. A row that should be refused but reads therefore fails with a message that says what
    // was read.
    EXPECT_EQ(dump_test::ReadError(row.text, kNoLimit), row.message);
  }
}

// An empty message means that the text must read. If the bytes are empty as well, it must read and
// give no bytes, as a lone offset does when it is read as hexdump -C.
struct ChosenRow {
  const char* name;
  std::u16string text;
  DumpForm form;
  // A std::string, where FormRow has a plain pointer, because ZerosThen01 builds its pairs at run
  // time.
  std::string bytes;       // hex pairs, when it reads
  std::u16string message;  // when it is refused
};

// A form the user names reads the text strictly in that form: what auto
// refuses as fitting two readings, or reads by convention, comes in the
// other way.
// A line of zeros repeated, then 01: od's text of it, and the pairs.
constexpr const char16_t* kOctalOrDecimal =
    u"0000000 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n*\n0000160 01\n0000161";
// ZerosThen01(2) is "00 00 01", in the layout that BytesOf takes. The two od rows that use it
// differ only in the number of zeros.
std::string ZerosThen01(std::size_t zeros) {
  std::string pairs;
  for (std::size_t index = 0; index < zeros; ++index) {
    pairs += "00 ";
  }
  return pairs + "01";
}

// Some texts appear under several forms to show that the name decides. The two words 01000000
// 02000000 beside a column of dots start with 01 as xxd and with 00 as xxd -e, since dots say
// nothing about the byte order. A named form is also no mere preference: text that does not have
// it is refused, not detected anew.
TEST(ReadDumpTextAs, ReadsStrictlyInTheNamedForm) {
  // ABCD in base64 stands for the values 0, 1, 2 and 3; their six-bit groups 000000 000001 000010
  // 000011 make the bytes 00 10 83. For hexdump 0000040 is hex, so one line and a "*" stand for 64
  // bytes of FF. Fifteen bytes end at 17 in octal but at 15 in decimal, so the end 0000017 is
  // refused once decimal offsets are named.
  const std::vector<ChosenRow> rows = {
      {"HexDigitsAsBase64", u"ABCD", DumpForm::kBase64, "00 10 83", u""},
      {"Base32LookalikeAsBase64", u"QUJDREVG", DumpForm::kBase64, "41 42 43 44 45 46", u""},
      {"XxdWithoutPrintables", u"00000000: 01000000 02000000  ........", DumpForm::kXxd,
       "01 00 00 00 02 00 00 00", u""},
      {"XxdLittleEndianWithoutPrintables", u"00000000: 01000000 02000000  ........",
       DumpForm::kXxdLittleEndian, "00 00 00 01 00 00 00 02", u""},
      {"HexdumpBigEndian", u"0000000 4142 4300\n0000003", DumpForm::kHexdumpWordsBigEndian,
       "41 42 43", u""},
      // Read little-endian, the byte past the end would be the 0x43.
      {"HexdumpBigEndianReadLittleEndian", u"0000000 4142 4300\n0000003", DumpForm::kHexdumpWords,
       "", u"第 1 行第 14 列：结束的偏移落在最后一个字“4300”中间，而它多出的字节不是 0"},
      {"HexdumpOverOd", u"0000000 ffff ffff ffff ffff ffff ffff ffff ffff\n*\n0000040\n",
       DumpForm::kHexdumpWords,
       "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "
       "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "
       "FF FF FF FF FF FF FF FF FF FF FF FF",
       u""},
      {"OdBigEndian", u"0000000 01020304 05000000\n0000005", DumpForm::kOdBigEndian,
       "01 02 03 04 05", u""},
      // The user settles the radix that the offsets alone leave open: 0000160
      // is 112 in octal, 160 in decimal.
      {"OdOctalOffsets", kOctalOrDecimal, DumpForm::kOdOctalOffsets, ZerosThen01(112), u""},
      {"OdDecimalOffsets", kOctalOrDecimal, DumpForm::kOdDecimalOffsets, ZerosThen01(160), u""},
      {"OdDecimalOffsetsRefuseAnOctalEnd",
       u"0000000 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n0000017",
       DumpForm::kOdDecimalOffsets, "",
       u"第 2 行第 1 列：结束的偏移 0000017 与前面的数据不符，应为 0000015"},
      {"OdWithoutOffsets", u" 0201 0403\n 0605", DumpForm::kOd, "01 02 03 04 05 06", u""},
      {"OdWithoutOffsetsNorEnd", u" 0201 0003", DumpForm::kOd, "",
       u"第 1 行第 7 列：没有结束偏移的一行，看不出最后一个值“0003”有几个字节"},
      {"OdWithoutOffsetsRepeats", u" 0201\n*\n 0403", DumpForm::kOd, "",
       u"第 2 行第 1 列：没有偏移（-A n），“*”代替了多少行无从知道"},
      {"GdbBigEndian", u"0x1000:\t0x0102\t0x0304", DumpForm::kGdbBigEndian, "01 02 03 04", u""},
      {"LoneOffsetAsHex", u"00000010", DumpForm::kPlainHex, "00 00 00 10", u""},
      {"LoneOffsetAsHexdump", u"00000010", DumpForm::kHexdumpCanonical, "", u""},
      {"XxdAsPlainHex", u"00000000: 4142  AB", DumpForm::kPlainHex, "",
       u"第 1 行第 1 列：“00000000:”像是地址或偏移（后面跟着“:”），不读作数据"},
      {"PlainHexAsArray", u"01 02", DumpForm::kByteArray, "",
       u"第 1 行第 1 列：没有数组开头的“{”或“[”"},
      {"PlainHexAsLiteral", u"01 02", DumpForm::kStringLiteral, "",
       u"第 1 行第 1 列：没有引号括起的字符串"},
      {"PlainHexAsNodeBuffer", u"01 02", DumpForm::kNodeBuffer, "",
       u"第 1 行第 1 列：不以“<Buffer”开头"},
      {"PlainHexAsGdb", u"01 02", DumpForm::kGdb, "",
       u"第 1 行第 1 列：这一行不是 gdb 的 x 命令输出的一行（应以地址 0x… 开头）"},
      {"PlainHexAsTcpdump", u"01 02", DumpForm::kTcpdump, "",
       u"第 1 行第 6 列：没有 tcpdump 以 0x0000 开始的十六进制行"},
      {"PlainHexAsObjdump", u"01 02", DumpForm::kObjdump, "",
       u"第 1 行第 1 列：这一行不是 objdump -s 的输出"},
  };
  for (const ChosenRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Both ways out are checked against the row's message. A row that expects a refusal but reads
    // fails on its non-empty message, and a row that expects bytes but is refused fails in the
    // handler, where the error's text is compared with an empty one.
    try {
      const convert::DumpBytes read = convert::ReadDumpTextAs(row.text, row.form, kNoLimit);
      EXPECT_EQ(row.message, u"") << "read";
      EXPECT_EQ(read.bytes, BytesOf(row.bytes));
    } catch (const convert::DumpTextError& error) {
      EXPECT_EQ(error.Message(), row.message);
    }
  }
}

// The word part gives the size in bits, so wordBytes 2 shows as 16 and 8 as 64, and it is left out
// for single bytes. The byte order in it follows from the form. Packets and sections are counted
// from two on: a single tcpdump packet adds nothing to the name.
TEST(DumpReadingName, NamesTheWordsAndTheParts) {
  // Builds a DumpBytes by hand with just these three fields set. Its bytes stay empty, so the
  // expected names must come out without looking at any data.
  const auto name = [](DumpForm form, std::size_t wordBytes, std::size_t parts) {
    convert::DumpBytes dump;
    dump.form = form;
    dump.wordBytes = wordBytes;
    dump.parts = parts;
    return convert::DumpReadingName(dump);
  };
  EXPECT_EQ(name(DumpForm::kHexdumpWords, 2, 0), u"hexdump（16 位小端字）");
  EXPECT_EQ(name(DumpForm::kOd, 1, 0), u"od");
  EXPECT_EQ(name(DumpForm::kOd, 4, 0), u"od（32 位小端字）");
  EXPECT_EQ(name(DumpForm::kOdBigEndian, 8, 0), u"od（64 位大端字）");
  EXPECT_EQ(name(DumpForm::kGdb, 1, 0), u"gdb x");
  EXPECT_EQ(name(DumpForm::kGdbBigEndian, 2, 0), u"gdb x（16 位大端字）");
  EXPECT_EQ(name(DumpForm::kTcpdump, 0, 1), u"tcpdump");
  EXPECT_EQ(name(DumpForm::kTcpdump, 0, 3), u"tcpdump（3 个包）");
  EXPECT_EQ(name(DumpForm::kObjdump, 0, 2), u"objdump -s（2 个节）");
}

// Every form can be named, each once, except the b-prefixed literals that the
// string literals' reader reads too.
TEST(ChoosableDumpForms, ListEachFormOnce) {
  // This is the list of forms that a user can name. The checks below compare the names shown for
  // them, so two different forms with the same label would also count as a duplicate.
  const std::span<const DumpForm> forms = convert::ChoosableDumpForms();
  std::vector<std::u16string_view> names;
  for (const DumpForm form : forms) {
    names.push_back(convert::DumpFormName(form));
  }
  // adjacent_find compares neighbours only, so equal names have to be brought together by sorting
  // first.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  // The expected number relies on kSRecord having the highest value of an enum that counts from 0:
  // that makes kSRecord + 1 forms, less the one that is left out. A form added after kSRecord
  // means that this line has to change as well.
  EXPECT_EQ(forms.size(), static_cast<std::size_t>(DumpForm::kSRecord));
  EXPECT_EQ(std::find(forms.begin(), forms.end(), DumpForm::kBytesLiteral), forms.end());
}

// The limit is inclusive: two bytes pass under a limit of 2. The error for the third stands at
// column 7, where the pair 03 begins.
TEST(ReadDumpText, RefusesMoreBytesThanTheLimit) {
  EXPECT_EQ(ReadDumpText(u"01 02", 2).bytes, BytesOf("01 02"));
  EXPECT_EQ(dump_test::ReadError(u"01 02 03", 2), u"第 1 行第 7 列：数据超过 2 字节的上限");
  // A "*" that stands for more lines than the limit allows stops at the limit.
  EXPECT_EQ(dump_test::ReadError(u"00000000  00 00  |..|\n*\n00100000\n", 1024),
            u"第 3 行第 1 列：数据超过 1,024 字节的上限");
}

// Text of a printf format, for the records and Wireshark's lines.
template <typename... Values>
std::u16string Printed(const char* format, Values... values) {
  // The formatted text must stay below 128 characters: snprintf returns the length the full text
  // would have, and that length is used as the end of the range copied. The record heads and
  // checksums printed here take far less.
  char line[128];
  const int length = std::snprintf(line, sizeof line, format, values...);
  // Copies char by char into char16_t, which is right for the ASCII that these formats produce.
  return {line, line + length};
}

// Writes the high half of the byte first. The caller's 16 digits decide the case: 0xAB becomes
// "AB" in the records and "ab" in Wireshark's text.
void AppendPair(std::u16string& text, std::uint8_t byte, std::u16string_view digits) {
  text += digits[byte >> 4];
  text += digits[byte & 0xF];
}

// Intel HEX of the bytes, 16 a record, with an extended address record at
// each 64 KiB.
std::u16string IntelHex(const convert::Bytes& bytes) {
  std::u16string text;
  // Each record takes 16 bytes without looking at the end, so the size has to be a multiple of 16.
  // The callers pass 128 KiB.
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    // A data record has room for only the low 16 bits of its address, so the upper half is sent
    // ahead in a record of type 04. For 128 KiB this happens twice, with 0000 and then 0001.
    if (at % 0x10000 == 0) {
      const unsigned segment = static_cast<unsigned>(at >> 16);
      // The 6 is the length 02 plus the type 04; the address field is zero and adds nothing. For
      // segment 1 the sum is 7 and the checksum F9, giving ":020000040001F9". The outer mask is
      // there for a sum of 0, where 0x100 would otherwise print three digits.
      text += Printed(":02000004%04X%02X\n", segment,
                      (0x100 - ((6 + (segment >> 8) + (segment & 0xFF)) & 0xFF)) & 0xFF);
    }
    // Starts with the bytes ahead of the data that count towards the checksum: the length 16 and
    // the two address bytes. The type 00 adds nothing.
    unsigned sum = 16 + ((at >> 8) & 0xFF) + (at & 0xFF);
    text += Printed(":10%04X00", static_cast<unsigned>(at & 0xFFFF));
    for (std::size_t index = at; index < at + 16; ++index) {
      AppendPair(text, bytes[index], u"0123456789ABCDEF");
      sum += bytes[index];
    }
    // The two's complement of the sum, so that all bytes of a record including this one add up to
    // 0 modulo 256.
    text += Printed("%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
  }
  // The end record follows the same rule: 01 and FF add up to 0x100.
  return text + u":00000001FF\n";
}

// S-records of the bytes with 24-bit addresses (S2), 16 a record.
std::u16string SRecords(const convert::Bytes& bytes) {
  std::u16string text;
  // As in IntelHex, the size has to be a multiple of 16, because every record takes 16 bytes.
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    // 0x14 is the count field: 3 address bytes, 16 data bytes and 1 checksum make 20. It is part
    // of the sum, as are all three address bytes.
    unsigned sum = 0x14 + ((at >> 16) & 0xFF) + ((at >> 8) & 0xFF) + (at & 0xFF);
    text += Printed("S214%06X", static_cast<unsigned>(at));
    for (std::size_t index = at; index < at + 16; ++index) {
      AppendPair(text, bytes[index], u"0123456789ABCDEF");
      sum += bytes[index];
    }
    // S-records end with the one's complement of the sum, where Intel HEX uses the two's
    // complement. The mask keeps the low byte of the inverted value.
    text += Printed("%02X\n", ~sum & 0xFF);
  }
  // The end record that goes with 24-bit addresses. Its count is 04 and its address zero, so the
  // checksum is the complement of 04, FB.
  return text + u"S804000000FB\n";
}

// Wireshark's "Copy as Hex Dump" without the printable column.
std::u16string WiresharkText(const convert::Bytes& bytes) {
  std::u16string text;
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    // Four digits are the least, not a fixed width: from 64 KiB on the offset has five. Its two
    // blanks and the one that comes before every pair make the three blanks in front of the first
    // byte.
    text += Printed("%04zx  ", at);
    for (std::size_t index = at; index < at + 16; ++index) {
      text += u' ';
      AppendPair(text, bytes[index], u"0123456789abcdef");
    }
    text += u'\n';
  }
  return text;
}

// Blocks of 32 equal bytes, each of another value: a dump of them writes
// every other line as "*".
convert::Bytes RepeatedLines(std::size_t size) {
  convert::Bytes bytes(size);
  for (std::size_t at = 0; at < size; ++at) {
    // With 16 bytes a line, each value fills two lines, and the second is the one that becomes
    // "*". The cast wraps after 256 blocks, which is 8 KiB, but neighbouring blocks still differ,
    // since 255 is followed by 0.
    bytes[at] = static_cast<std::uint8_t>(at / 32);
  }
  return bytes;
}

// The form has two uses: it is the name passed to ReadDumpTextAs, and it is what detection must
// find when no form is named.
struct StopRow {
  const char* name;
  std::u16string text;
  DumpForm form;  // read as it, and by ReadDumpText
};

// A reading asked to stop midway ends with ConversionStopped at once, in
// every form, found or named, in a text of one long line, in blanks that give
// no byte, and in "*" lines that give many bytes from little text. The stop
// says stop on its second question; that it can say so on the third shows the
// reading was not done yet. Pairs, literals, base64 and Node.js's Buffer count
// as the bytes they give, fewer than their characters, so their texts are
// longer.
TEST(ReadDumpText, StopsMidwayWhenAsked) {
  // The texts must be long enough for a reading to ask its third question; with smaller sizes it
  // could finish first and nothing would be thrown. The fixed seeds keep the bytes the same from
  // run to run. Random lines hardly ever repeat, so the "*" lines have to come from RepeatedLines.
  const convert::Bytes bytes = dump_test::EveryByteShuffled(std::size_t{128} << 10, 11);
  const convert::Bytes more = dump_test::EveryByteShuffled(std::size_t{256} << 10, 12);
  const std::vector<StopRow> rows = {
      {"SpacedHex", convert::SpacedHexText(more), DumpForm::kPlainHex},
      {"OneLineOfDigits", convert::CompactHexText(bytes), DumpForm::kPlainHex},
      {"Blanks", std::u16string(std::size_t{1} << 18, u' '), DumpForm::kPlainHex},
      {"BlankLines", std::u16string(std::size_t{1} << 18, u'\n'), DumpForm::kPlainHex},
      {"Xxd", support::WriteXxd(bytes, {}).Text(), DumpForm::kXxd},
      {"XxdLittleEndian", support::WriteXxd(bytes, {.group = 4, .littleEndian = true}).Text(),
       DumpForm::kXxdLittleEndian},
      {"HexdumpCanonical", support::WriteHexdump(bytes, {}).Text(), DumpForm::kHexdumpCanonical},
      {"HexdumpStarLines", support::WriteHexdump(RepeatedLines(std::size_t{128} << 10), {}).Text(),
       DumpForm::kHexdumpCanonical},
      {"HexdumpWords", support::WriteHexdump(bytes, {.words = true}).Text(),
       DumpForm::kHexdumpWords},
      {"Od", support::WriteOd(bytes, {}).Text(), DumpForm::kOd},
      {"Gdb", support::WriteGdb(bytes, {}).Text(), DumpForm::kGdb},
      {"Tcpdump", support::WriteTcpdump({bytes}, true).Text(), DumpForm::kTcpdump},
      {"Objdump", support::WriteObjdump(bytes, 0x1000).Text(), DumpForm::kObjdump},
      {"Wireshark", WiresharkText(bytes), DumpForm::kWireshark},
      {"CArray", convert::CArrayText(bytes), DumpForm::kByteArray},
      {"PythonBytes", convert::PythonBytesText(more), DumpForm::kStringLiteral},
      {"NodeBuffer", u"<Buffer " + convert::SpacedHexText(more) + u">", DumpForm::kNodeBuffer},
      {"Base64", support::WriteBase64(more, 76).Text(), DumpForm::kBase64},
      {"IntelHex", IntelHex(bytes), DumpForm::kIntelHex},
      {"SRecords", SRecords(bytes), DumpForm::kSRecord},
  };
  for (const StopRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The text is what the row says.
    const convert::DumpBytes whole = ReadDumpText(row.text, kNoLimit);
    // Reads the whole text once without a stop, so that a row cannot pass with a text of some
    // other form. Python's literal is the exception: its b prefix makes detection report
    // kBytesLiteral, which is not among the choosable forms, so that row names kStringLiteral
    // instead.
    EXPECT_TRUE(whole.form == row.form ||
                (row.form == DumpForm::kStringLiteral && whole.form == DumpForm::kBytesLiteral));
    // Both ways in are tried, because detection may have to try several readers before it settles,
    // while a named form goes to its own.
    for (const bool named : {false, true}) {
      for (const int stopAt : {3, 2}) {
        SCOPED_TRACE((named ? "named, stopped at question " : "found, stopped at question ") +
                     std::to_string(stopAt));
        int asked = 0;
        // Says stop on one question only and would say go on after it. A reading that overlooked
        // the answer would therefore run to its end and throw nothing. The counter starts again at
        // 0 for each reading.
        const convert::DumpLimits limits(kNoLimit, [&] { return ++asked == stopAt; });
        EXPECT_THROW(named ? convert::ReadDumpTextAs(row.text, row.form, limits)
                           : ReadDumpText(row.text, limits),
                     convert::ConversionStopped);
        // Shows that the reading asked nothing more once it had been told to stop, and that it did
        // get as far as this question.
        EXPECT_EQ(asked, stopAt);
      }
    }
  }
}

// Groups are counted from the right, so the first may have one to three digits: 999 gets no comma
// and 67,108,864 starts with two digits.
TEST(GroupedCount, PutsACommaBetweenGroupsOfThree) {
  EXPECT_EQ(convert::GroupedCount(0), u"0");
  EXPECT_EQ(convert::GroupedCount(999), u"999");
  EXPECT_EQ(convert::GroupedCount(1024), u"1,024");
  EXPECT_EQ(convert::GroupedCount(67108864), u"67,108,864");
}

// A writer, the bytes to give it as hex pairs, and the exact text it must return.
struct WriterRow {
  const char* name;
  // A plain function pointer lets one table cover all the writers, as long as each takes just the
  // bytes and returns the text.
  std::u16string (*write)(convert::ByteView);
  const char* bytes;
  std::u16string text;
};

TEST(ByteText, WritesEachForm) {
  // A C array of few values stays on one line; the row of 17 breaks after the sixteenth, and its
  // last value has no comma. In base64 the byte 41 is 010000 01, filled up with zeros to 010000
  // 010000, which is QQ and two pads. The bytes 41 42 fill three groups, 16, 20 and 8, which are
  // Q, U and I, and need one pad.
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
    // Every writer gets the same bytes type from BytesOf, so the letter case in the result comes
    // from the writer, not from the row: "01 ab" gives 0xAB in the C array and \xab in Python's
    // literal.
    EXPECT_EQ(row.write(BytesOf(row.bytes)), row.text);
  }
}

// The blank between two pieces depends on what is already there: none at the start of an empty
// text, one before AB when "01 02" stands in front of it. An empty piece must leave no trace,
// neither at the start nor in the middle.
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
  // Cleared first, since a text that is not empty would make the next piece begin with a blank. A
  // blank lost or doubled where two buffers meet would show in the comparison with SpacedHexText.
  text.clear();
  convert::AppendSpacedHex(text, many);
  EXPECT_EQ(text, convert::SpacedHexText(many));
  EXPECT_EQ(ReadDumpText(text, kNoLimit).bytes, many);
}

// What the writers give reads back to the same bytes, in the form it names.
TEST(ByteText, ReadsBackToTheSameBytes) {
  // The first 256 bytes hold every value once, so each value passes through each writer, and 44
  // random ones follow. The array spreads over 19 lines of values. As 300 is a multiple of 3, the
  // base64 has no padding here; the rows of WritesEachForm cover that.
  const convert::Bytes bytes = dump_test::EveryByteShuffled(300, 7);
  EXPECT_EQ(ReadDumpText(convert::SpacedHexText(bytes), kNoLimit).bytes, bytes);
  EXPECT_EQ(ReadDumpText(convert::CompactHexText(bytes), kNoLimit).bytes, bytes);
  // From here on the form is checked along with the bytes, since each of these three writers has a
  // form of its own that detection must find without help.
  const convert::DumpBytes array = ReadDumpText(convert::CArrayText(bytes), kNoLimit);
  EXPECT_EQ(array.form, DumpForm::kByteArray);
  EXPECT_EQ(array.bytes, bytes);
  const convert::DumpBytes literal = ReadDumpText(convert::PythonBytesText(bytes), kNoLimit);
  EXPECT_EQ(literal.form, DumpForm::kBytesLiteral);
  EXPECT_EQ(literal.bytes, bytes);
  // Detection settles on base64 only because the text is not hex: bytes of every value bring in
  // letters beyond F. The base64 of a few bytes can consist of hex digits alone and would then be
  // read as hex.
  const convert::DumpBytes base64 = ReadDumpText(convert::Base64Text(bytes), kNoLimit);
  EXPECT_EQ(base64.form, DumpForm::kBase64);
  EXPECT_EQ(base64.bytes, bytes);
}

}  // namespace
