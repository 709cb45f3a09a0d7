// Round trips through the tools that write dumps: bytes holding every value
// 00 to FF, runs of zeros, lines whose printable column starts with blanks or
// holds only hex digits, lengths that end in the middle of a line, written by
// xxd, hexdump, od, base64, objcopy, objdump, Python, gdb's x (on a real
// process) and tcpdump (reading a capture the test writes), read back with
// LF and with CR LF: each text reads back to the same bytes in the form it
// is, or is refused as the case says. All the tools run in one batch, once.
// The writers of tests/support, which the dump fuzz target damages, are
// checked here against the tools' own output.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "convert/conversion_error.h"
#include "convert/dump_text.h"
#include "tests/convert/dump_test_util.h"
#include "tests/support/dump_writers.h"
#include "tests/support/hex_dump.h"

namespace {

namespace fs = std::filesystem;
using convert::Bytes;
using convert::DumpForm;

// InputsOf turns each value into the byte strings that a run is fed, one text file per string. The
// lengths matter as much as the bytes: 1, 17 and 1003 are odd, so a tool that prints words of two,
// four or eight bytes ends in a cut word.
enum class Input {
  kEveryByte,  // 1, 17 and 1003 bytes
  kEveryByteOnce,
  kColumns,  // a column that starts with a blank, one of hex digits, zeros, a short end
  kZeroRuns,
  kOverSixtyFourKiB,
  kNoPrintable,  // small numbers in four bytes each: no printable character at all
  // Even because the run that uses it expects two readings to fit; 1004 divides into whole words
  // of two bytes, with no cut word at the end to tell them apart.
  kEven,         // 1004 bytes
  // Base32 writes 5 bytes as 8 characters, so 1000 bytes make exactly 200 groups and 1600
  // characters, and no padding is left to give the encoding away.
  kBase32Plain,  // 1000 bytes, which base32 writes without '='
};

// What ReadDumpText makes of the tool's text.
enum class Outcome {
  kExact,      // the bytes, in the run's form
  kAmbiguous,  // refused as fitting two readings; read exactly in the run's form when chosen
  // CheckText accepts any reason for this refusal and does not try the run's form as a chosen one.
  kRefused,    // refused
};

using Oracle = std::function<support::WrittenDump(const Bytes&)>;

// One command line and what its text must read back to. Runs() fills the fields by position, so a
// row that sets a late field has to spell out all those before it, and a field inserted in the
// middle shifts the rows. A row that stops early gets the defaults: kEveryByte, kExact, nothing
// skipped, output to stdout, no oracle.
struct ToolRun {
  // Used as the stem of the files in the batch folder, as the key of the outputs and as the gtest
  // parameter name, so it must be unique and hold only letters, digits and underscores. The stem
  // goes into the shell script without quotes.
  const char* name;
  // An empty string stands for a tool that is not there; the test then fails with a message that
  // names the run.
  const char* program;
  std::vector<std::string> arguments;
  DumpForm form;
  Input input = Input::kEveryByte;
  Outcome outcome = Outcome::kExact;
  // Must agree with the offset in the arguments, since the test drops this many bytes from the
  // front of the input before it compares. With "-s 2000" on 1003 bytes it is 1003, so nothing is
  // expected.
  std::size_t skipped = 0;  // bytes the tool leaves out at the start (xxd -s)
  bool writesFile = false;  // the tool writes the file named last (objcopy)
  // Null means that the text is only read back. The oracle is given the whole input, not the part
  // after skipped, so it belongs in rows that skip nothing.
  Oracle oracle = nullptr;  // our writer of the same form, to compare with
};

// Wraps an argument in single quotes, inside which the shell expands nothing. A single quote in
// the argument closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& argument) {
  std::string quoted = "'";
  for (const char c : argument) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// The stream is a temporary, so it is flushed and closed before the function returns and the shell
// that starts later sees the whole file. Binary mode keeps bytes such as 0A and 0D as they are.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, which is how a tool that wrote nothing
// shows up in the tests.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string AsString(const Bytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

// A tool's output as a user's clipboard holds it: UTF-8 text (its headings
// are in the user's language).
std::u16string Widened(const std::string& utf8) {
  return convert::FromUtf8(utf8);
}

// Puts a CR before each LF that has none, so text that already holds CR LF pairs comes back
// unchanged, as does text without a line end.
std::u16string WithCrLf(const std::u16string& text) {
  std::u16string crlf;
  for (const char16_t c : text) {
    if (c == u'\n' && (crlf.empty() || crlf.back() != u'\r')) {
      crlf += u'\r';
    }
    crlf += c;
  }
  return crlf;
}

// The batch calls this to write the files and the tests call it again to know what to expect, so
// it must give the same bytes in the same order each time. The index in the returned vector is
// also the number in the file names.
std::vector<Bytes> InputsOf(Input input) {
  switch (input) {
    case Input::kEveryByte: {
      std::vector<Bytes> inputs;
      // One byte alone, one full line of sixteen plus one byte, and 62 full lines plus 11 bytes.
      for (const std::size_t size : {1, 17, 1003}) {
        inputs.push_back(dump_test::EveryByteShuffled(size, size));
      }
      return inputs;
    }
    case Input::kEveryByteOnce:
      return {dump_test::EveryByteShuffled(1003, 1003)};
    case Input::kColumns: {
      // Builds 135 bytes, laid out for lines of sixteen: a mixed line, a line of hex digits, six
      // lines of zeros and a last line of seven bytes. The position of each part matters, since it
      // decides what the printable column of a line holds.
      Bytes bytes = dump_test::EveryByteShuffled(16, 5);
      // 0x20 is a blank, so the printable column of the first line starts with one and runs into
      // the blanks that separate it from the hex.
      bytes[0] = 0x20;
      for (const char c : std::string("0123456789abcdef")) {
        bytes.push_back(static_cast<std::uint8_t>(c));
      }
      // 96 zeros are six whole lines, enough for the tools that fold repeated lines to do so.
      bytes.resize(bytes.size() + 96, 0);
      // The short last line both starts and ends with blanks and has two unprintable bytes in
      // between, so the reader cannot trim the column without losing count of its bytes.
      for (const char c : std::string("  ab\x01\x7f ")) {
        bytes.push_back(static_cast<std::uint8_t>(c));
      }
      return {bytes};
    }
    case Input::kZeroRuns: {
      // Lines of zeros in a row, which some tools print once and then "*".
      Bytes bytes = dump_test::EveryByteShuffled(16, 1);
      // The zeros fill bytes 16 to 115: six whole lines, then four zeros at the start of the last
      // line, which the three tail bytes complete to seven. The run therefore ends inside a line
      // that is not folded.
      bytes.resize(16 + 100, 0);
      const Bytes tail = dump_test::EveryByteShuffled(3, 2);
      bytes.insert(bytes.end(), tail.begin(), tail.end());
      return {bytes};
    }
    case Input::kOverSixtyFourKiB:
      // 70000 is 0x11170, past what four hex digits or a 16-bit address can hold, so address
      // columns and records have to widen on the way.
      return {dump_test::EveryByteShuffled(70000, 3)};
    case Input::kNoPrintable: {
      Bytes bytes;
      // Four rounds of twelve bytes make 48, three full lines of sixteen with no short end. Adding
      // the round keeps the values within 0 to 5 and 0x81 to 0x87, none of them printable ASCII.
      for (int round = 0; round < 4; ++round) {
        for (const int b : {1, 0, 0, 0, 2, 0, 0, 0, 0x81, 0x82, 0x83, 0x84}) {
          bytes.push_back(static_cast<std::uint8_t>(b + round));
        }
      }
      return {bytes};
    }
    case Input::kEven:
      return {dump_test::EveryByteShuffled(1004, 1004)};
    case Input::kBase32Plain:
      return {dump_test::EveryByteShuffled(1000, 1000)};
  }
  // Reached only by a value that is none of the enumerators, as each case above returns.
  return {};
}

// Reads a file and prints it as Python writes a bytes literal, or with an
// argument before the file, as a list of numbers.
constexpr const char* kPython =
    "import sys; data = open(sys.argv[-1], 'rb').read(); "
    "print(list(data) if len(sys.argv) > 2 else repr(data))";

// The flags are positional: Xxd(16, 2, false, false, true) asks for decimal offsets, Xxd(6, 1,
// false, true) for bits. Columns and group have no defaults here, so the rows give what xxd itself
// uses for that mode, such as groups of 4 with -e and 6 columns with -b.
support::XxdOptions Xxd(std::size_t columns, std::size_t group, bool littleEndian = false,
                        bool bits = false, bool decimal = false, bool autoskip = false) {
  support::XxdOptions options;
  options.columns = columns;
  options.group = group;
  options.littleEndian = littleEndian;
  options.bits = bits;
  options.decimal = decimal;
  options.autoskip = autoskip;
  return options;
}

Oracle XxdOracle(const support::XxdOptions& options) {
  // The options are captured by copy because the rows pass a temporary, which is gone long before
  // a test calls the oracle.
  return [options](const Bytes& bytes) { return support::WriteXxd(bytes, options); };
}

// The rows use three pairs: neither flag for -C, words alone for hexdump without options, and both
// for -x.
Oracle HexdumpOracle(bool words, bool wide) {
  return [words, wide](const Bytes& bytes) {
    support::HexdumpOptions options;
    options.words = words;
    options.wide = wide;
    return support::WriteHexdump(bytes, options);
  };
}

// The radix takes the letter od's -A takes, and size is the number of bytes in each printed unit,
// 1 for x1 up to 8 for x8. The width is stated only for the -w8 row.
Oracle OdOracle(char radix, std::size_t size, bool printable, std::size_t width = 16) {
  return [=](const Bytes& bytes) {
    support::OdOptions options;
    options.radix = radix;
    options.size = size;
    options.printable = printable;
    options.width = width;
    return support::WriteOd(bytes, options);
  };
}

// The table is a local static, built on the first call, so it is ready for whoever asks first: the
// test registration, the batch or a test. All of them walk the same rows.
const std::vector<ToolRun>& Runs() {
  static const std::vector<ToolRun> runs = {
      {"Xxd",
       VEXLOR_XXD,
       {},
       DumpForm::kXxd,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       XxdOracle(Xxd(16, 2))},
      {"XxdColumns", VEXLOR_XXD, {}, DumpForm::kXxd, Input::kColumns},
      {"XxdGroupsOfOne", VEXLOR_XXD, {"-g1"}, DumpForm::kXxd},
      {"XxdNoGroups", VEXLOR_XXD, {"-g0"}, DumpForm::kXxd},
      {"XxdGroupsOfThree", VEXLOR_XXD, {"-g3"}, DumpForm::kXxd},
      {"XxdGroupsOfEight", VEXLOR_XXD, {"-g8"}, DumpForm::kXxd},
      {"XxdSevenALine",
       VEXLOR_XXD,
       {"-c7"},
       DumpForm::kXxd,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       XxdOracle(Xxd(7, 2))},
      {"XxdThirtyTwoALine", VEXLOR_XXD, {"-c32", "-g4"}, DumpForm::kXxd},
      {"XxdUpperCase", VEXLOR_XXD, {"-u"}, DumpForm::kXxd},
      {"XxdOffsetAdded", VEXLOR_XXD, {"-o", "256"}, DumpForm::kXxd},
      {"XxdSeek",
       VEXLOR_XXD,
       {"-s", "5"},
       DumpForm::kXxd,
       Input::kOverSixtyFourKiB,
       Outcome::kExact,
       5},
      {"XxdAutoskip",
       VEXLOR_XXD,
       {"-a"},
       DumpForm::kXxd,
       Input::kZeroRuns,
       Outcome::kExact,
       0,
       false,
       XxdOracle(Xxd(16, 2, false, false, false, true))},
      {"XxdDecimal",
       VEXLOR_XXD,
       {"-d"},
       DumpForm::kXxd,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       XxdOracle(Xxd(16, 2, false, false, true))},
      {"XxdDecimalAutoskip", VEXLOR_XXD, {"-d", "-a"}, DumpForm::kXxd, Input::kColumns},
      {"XxdLittleEndian",
       VEXLOR_XXD,
       {"-e"},
       DumpForm::kXxdLittleEndian,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       XxdOracle(Xxd(16, 4, true))},
      {"XxdLittleEndianColumns", VEXLOR_XXD, {"-e"}, DumpForm::kXxdLittleEndian, Input::kColumns},
      {"XxdLittleEndianWords", VEXLOR_XXD, {"-e", "-g2"}, DumpForm::kXxdLittleEndian},
      {"XxdLittleEndianEights",
       VEXLOR_XXD,
       {"-e", "-g8"},
       DumpForm::kXxdLittleEndian,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       XxdOracle(Xxd(16, 8, true))},
      {"XxdLittleEndianEightALine", VEXLOR_XXD, {"-e", "-c8"}, DumpForm::kXxdLittleEndian},
      {"XxdLittleEndianAutoskip",
       VEXLOR_XXD,
       {"-e", "-a"},
       DumpForm::kXxdLittleEndian,
       Input::kZeroRuns},
      // Nothing printable: the column cannot tell xxd from xxd -e.
      {"XxdLittleEndianNoPrintable",
       VEXLOR_XXD,
       {"-e"},
       DumpForm::kXxdLittleEndian,
       Input::kNoPrintable,
       Outcome::kAmbiguous},
      {"XxdGroupsOfFourNoPrintable",
       VEXLOR_XXD,
       {"-g4"},
       DumpForm::kXxd,
       Input::kNoPrintable,
       Outcome::kAmbiguous},
      // xxd's own fault: a line of -c that is no multiple of the group writes
      // bytes into the column.
      {"XxdLittleEndianSixALine",
       VEXLOR_XXD,
       {"-e", "-c6"},
       DumpForm::kXxdLittleEndian,
       Input::kEveryByteOnce,
       Outcome::kRefused},
      {"XxdBits",
       VEXLOR_XXD,
       {"-b"},
       DumpForm::kXxdBits,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       XxdOracle(Xxd(6, 1, false, true))},
      {"XxdBitsColumns", VEXLOR_XXD, {"-b"}, DumpForm::kXxdBits, Input::kColumns},
      {"XxdBitsInPairs", VEXLOR_XXD, {"-b", "-g2"}, DumpForm::kXxdBits},
      {"XxdBitsDecimal", VEXLOR_XXD, {"-b", "-d", "-c4"}, DumpForm::kXxdBits},
      {"XxdEbcdicColumn",
       VEXLOR_XXD,
       {"-E"},
       DumpForm::kXxd,
       Input::kEveryByteOnce,
       Outcome::kRefused},
      {"XxdPlain", VEXLOR_XXD, {"-p"}, DumpForm::kPlainHex},
      {"XxdInclude", VEXLOR_XXD, {"-i"}, DumpForm::kByteArray},
      {"HexdumpCanonical",
       VEXLOR_HEXDUMP,
       {"-C"},
       DumpForm::kHexdumpCanonical,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       HexdumpOracle(false, false)},
      {"HexdumpCanonicalColumns",
       VEXLOR_HEXDUMP,
       {"-C"},
       DumpForm::kHexdumpCanonical,
       Input::kColumns,
       Outcome::kExact,
       0,
       false,
       HexdumpOracle(false, false)},
      {"HexdumpCanonicalRepeats",
       VEXLOR_HEXDUMP,
       {"-C"},
       DumpForm::kHexdumpCanonical,
       Input::kZeroRuns},
      {"HexdumpCanonicalSeek",
       VEXLOR_HEXDUMP,
       {"-C", "-s", "5"},
       DumpForm::kHexdumpCanonical,
       Input::kEveryByteOnce,
       Outcome::kExact,
       5},
      // Past the end: the offset alone, or four bytes of hex.
      {"HexdumpCanonicalSeekPastTheEnd",
       VEXLOR_HEXDUMP,
       {"-C", "-s", "2000"},
       DumpForm::kHexdumpCanonical,
       Input::kEveryByteOnce,
       Outcome::kAmbiguous,
       1003},
      {"Hexdump",
       VEXLOR_HEXDUMP,
       {},
       DumpForm::kHexdumpWords,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       HexdumpOracle(true, false)},
      {"HexdumpColumns",
       VEXLOR_HEXDUMP,
       {},
       DumpForm::kHexdumpWords,
       Input::kColumns,
       Outcome::kExact,
       0,
       false,
       HexdumpOracle(true, false)},
      {"HexdumpWords",
       VEXLOR_HEXDUMP,
       {"-x"},
       DumpForm::kHexdumpWords,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       HexdumpOracle(true, true)},
      {"HexdumpWordsRepeats", VEXLOR_HEXDUMP, {"-x"}, DumpForm::kHexdumpWords, Input::kZeroRuns},
      {"HexdumpAllLines", VEXLOR_HEXDUMP, {"-v"}, DumpForm::kHexdumpWords, Input::kZeroRuns},
      {"HexdumpSeek",
       VEXLOR_HEXDUMP,
       {"-s", "5"},
       DumpForm::kHexdumpWords,
       Input::kEveryByteOnce,
       Outcome::kExact,
       5},
      {"OdOctalOffsets",
       VEXLOR_OD,
       {"-t", "x1"},
       DumpForm::kOd,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       OdOracle('o', 1, false)},
      {"OdOctalOffsetsRepeats", VEXLOR_OD, {"-t", "x1"}, DumpForm::kOd, Input::kZeroRuns},
      {"OdHex",
       VEXLOR_OD,
       {"-A", "x", "-t", "x1z"},
       DumpForm::kOd,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       OdOracle('x', 1, true)},
      {"OdHexColumns", VEXLOR_OD, {"-A", "x", "-t", "x1z"}, DumpForm::kOd, Input::kColumns},
      {"OdHexRepeats", VEXLOR_OD, {"-A", "x", "-t", "x1z"}, DumpForm::kOd, Input::kZeroRuns},
      {"OdDecimalOffsets",
       VEXLOR_OD,
       {"-A", "d", "-t", "x1z"},
       DumpForm::kOd,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       OdOracle('d', 1, true)},
      {"OdDecimalRepeats", VEXLOR_OD, {"-A", "d", "-t", "x1"}, DumpForm::kOd, Input::kZeroRuns},
      {"OdEightALine",
       VEXLOR_OD,
       {"-A", "x", "-t", "x1z", "-w8"},
       DumpForm::kOd,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       OdOracle('x', 1, true, 8)},
      {"OdSkip",
       VEXLOR_OD,
       {"-j", "5", "-t", "x1"},
       DumpForm::kOd,
       Input::kEveryByteOnce,
       Outcome::kExact,
       5},
      {"OdNoOffsets", VEXLOR_OD, {"-A", "n", "-t", "x1"}, DumpForm::kPlainHex},
      {"OdWords",
       VEXLOR_OD,
       {"-x"},
       DumpForm::kOd,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       OdOracle('o', 2, false)},
      {"OdWordsRepeats", VEXLOR_OD, {"-x"}, DumpForm::kOd, Input::kZeroRuns},
      {"OdTwoByteWords", VEXLOR_OD, {"-t", "x2"}, DumpForm::kOd},
      {"OdFourByteWords",
       VEXLOR_OD,
       {"-t", "x4"},
       DumpForm::kOd,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       OdOracle('o', 4, false)},
      {"OdEightByteWords",
       VEXLOR_OD,
       {"-t", "x8"},
       DumpForm::kOd,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       OdOracle('o', 8, false)},
      {"OdWordsDecimalOffsets", VEXLOR_OD, {"-A", "d", "-t", "x2"}, DumpForm::kOd},
      {"OdWordsHexOffsetsColumn",
       VEXLOR_OD,
       {"-A", "x", "-t", "x4z"},
       DumpForm::kOd,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       OdOracle('x', 4, true)},
      {"OdWordsColumns", VEXLOR_OD, {"-A", "x", "-t", "x8z"}, DumpForm::kOd, Input::kColumns},
      // Words without offsets: plain hex would read their digits in order.
      {"OdWordsNoOffsets",
       VEXLOR_OD,
       {"-A", "n", "-t", "x2"},
       DumpForm::kOd,
       Input::kEven,
       Outcome::kAmbiguous},
      // Further types under each line: the hex line is read, the others checked.
      {"OdHexAndDecimal",
       VEXLOR_OD,
       {"-A", "x", "-t", "x1", "-t", "u1"},
       DumpForm::kOd,
       Input::kEveryByte},
      {"OdWordsAndBytes", VEXLOR_OD, {"-t", "x4z", "-t", "d1"}, DumpForm::kOd, Input::kEveryByte},
      // Types of the data's size: they cannot tell where an odd length ends.
      {"OdWordsAndOctalWords", VEXLOR_OD, {"-t", "x2", "-t", "o2"}, DumpForm::kOd},
      {"OdGiantsAndDecimalGiants", VEXLOR_OD, {"-t", "x8", "-t", "d8"}, DumpForm::kOd},
      // Without offsets od's default octal words and a second type's lines
      // are no hex: plain hex must not read them.
      {"OdOctalWordsNoOffsets",
       VEXLOR_OD,
       {"-A", "n"},
       DumpForm::kOd,
       Input::kEveryByte,
       Outcome::kRefused},
      {"OdBytesAndOctalWordsNoOffsets",
       VEXLOR_OD,
       {"-A", "n", "-t", "x1", "-t", "o2"},
       DumpForm::kOd,
       Input::kEveryByte,
       Outcome::kRefused},
      {"OdTwoTypesNoOffsets",
       VEXLOR_OD,
       {"-A", "n", "-t", "x8", "-t", "x1"},
       DumpForm::kOd,
       Input::kEveryByte,
       Outcome::kRefused},
      {"OdHexAndCharacters",
       VEXLOR_OD,
       {"-t", "x1", "-c"},
       DumpForm::kOd,
       Input::kEveryByteOnce,
       Outcome::kRefused},
      {"Base64",
       VEXLOR_BASE64,
       {},
       DumpForm::kBase64,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       [](const Bytes& bytes) { return support::WriteBase64(bytes, 76); }},
      {"Base64OneLine", VEXLOR_BASE64, {"-w0"}, DumpForm::kBase64},
      {"Base32", VEXLOR_BASE32, {}, DumpForm::kBase64, Input::kEveryByte, Outcome::kRefused},
      {"Base32WithoutPadding",
       VEXLOR_BASE32,
       {},
       DumpForm::kBase64,
       Input::kBase32Plain,
       Outcome::kRefused},
      {"ObjdumpSections",
       VEXLOR_OBJDUMP,
       {"-s", "-b", "binary"},
       DumpForm::kObjdump,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       [](const Bytes& bytes) { return support::WriteObjdump(bytes, 0); }},
      // Its headings translated: only their shape tells them.
      {"ObjdumpInChinese",
       "/usr/bin/env",
       {"LC_ALL=zh_CN.UTF-8", "LANGUAGE=zh_CN", VEXLOR_OBJDUMP, "-s", "-b", "binary"},
       DumpForm::kObjdump},
      {"ObjdumpInFrench",
       "/usr/bin/env",
       {"LC_ALL=zh_CN.UTF-8", "LANGUAGE=fr", VEXLOR_OBJDUMP, "-s", "-b", "binary"},
       DumpForm::kObjdump},
      {"ObjdumpInJapanese",
       "/usr/bin/env",
       {"LC_ALL=zh_CN.UTF-8", "LANGUAGE=ja", VEXLOR_OBJDUMP, "-s", "-b", "binary"},
       DumpForm::kObjdump},
      {"ObjdumpColumns",
       VEXLOR_OBJDUMP,
       {"-s", "-b", "binary"},
       DumpForm::kObjdump,
       Input::kColumns},
      {"ObjdumpWideAddresses",
       VEXLOR_OBJDUMP,
       {"-s", "-b", "binary"},
       DumpForm::kObjdump,
       Input::kOverSixtyFourKiB,
       Outcome::kExact,
       0,
       false,
       [](const Bytes& bytes) { return support::WriteObjdump(bytes, 0); }},
      {"ObjdumpAddress",
       VEXLOR_OBJDUMP,
       {"-s", "-b", "binary", "--adjust-vma=0x8000000"},
       DumpForm::kObjdump,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       false,
       [](const Bytes& bytes) { return support::WriteObjdump(bytes, 0x8000000); }},
      {"ObjcopyIntelHex",
       VEXLOR_OBJCOPY,
       {"-I", "binary", "-O", "ihex"},
       DumpForm::kIntelHex,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       true},
      {"ObjcopyIntelHexSegments",
       VEXLOR_OBJCOPY,
       {"-I", "binary", "-O", "ihex"},
       DumpForm::kIntelHex,
       Input::kOverSixtyFourKiB,
       Outcome::kExact,
       0,
       true},
      {"ObjcopyIntelHexLinear",
       VEXLOR_OBJCOPY,
       {"-I", "binary", "-O", "ihex", "--change-addresses", "0x08000000"},
       DumpForm::kIntelHex,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       true},
      {"ObjcopySRecord",
       VEXLOR_OBJCOPY,
       {"-I", "binary", "-O", "srec"},
       DumpForm::kSRecord,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       true},
      {"ObjcopySRecordS2",
       VEXLOR_OBJCOPY,
       {"-I", "binary", "-O", "srec"},
       DumpForm::kSRecord,
       Input::kOverSixtyFourKiB,
       Outcome::kExact,
       0,
       true},
      {"ObjcopySRecordS3",
       VEXLOR_OBJCOPY,
       {"-I", "binary", "-O", "srec", "--srec-forceS3"},
       DumpForm::kSRecord,
       Input::kEveryByte,
       Outcome::kExact,
       0,
       true},
      {"PythonBytesRepr",
       VEXLOR_PYTHON3,
       {"-S", "-c", kPython},
       DumpForm::kBytesLiteral,
       Input::kEveryByteOnce},
      {"PythonList",
       VEXLOR_PYTHON3,
       {"-S", "-c", kPython, "list"},
       DumpForm::kByteArray,
       Input::kEveryByteOnce},
  };
  return runs;
}

// gdb's x on a real process: the bytes restored into its memory, at a symbol
// of the dynamic loader (so that lines show "<_rtld_global+8>") or on its
// stack (no symbol); words as the machine writes them.
struct GdbRun {
  const char* name;
  // The last letter is the unit's size and has to agree with the size field: b is 1, h is 2, w is
  // 4 and g is 8 bytes.
  const char* command;  // x/FMT, the count put in front of the format
  // Sets the count in front of the command and how much of the input can be expected back; bytes
  // that do not fill a last unit are not examined.
  std::size_t size;
  // Chooses the address examined, &_rtld_global or $stack, and also which pattern the test looks
  // for in the lines before it trusts them to cover the case.
  bool symbol;
  bool withCommandLine;  // the "(gdb) x/…" line copied along
  DumpForm form;
};

const std::vector<GdbRun>& GdbRuns() {
  static const std::vector<GdbRun> runs = {
      {"HexBytes", "xb", 1, true, false, DumpForm::kGdb},
      {"HexBytesNoSymbol", "xb", 1, false, false, DumpForm::kGdb},
      {"ZeroPaddedHexBytes", "zb", 1, true, false, DumpForm::kGdb},
      {"HexHalfwords", "xh", 2, true, false, DumpForm::kGdb},
      {"HexWords", "xw", 4, true, false, DumpForm::kGdb},
      {"HexGiants", "xg", 8, false, false, DumpForm::kGdb},
      {"UnsignedBytes", "ub", 1, true, false, DumpForm::kGdb},
      {"SignedBytes", "db", 1, false, false, DumpForm::kGdb},
      {"UnsignedHalfwords", "uh", 2, true, false, DumpForm::kGdb},
      {"SignedHalfwords", "dh", 2, true, false, DumpForm::kGdb},
      {"UnsignedWords", "uw", 4, false, false, DumpForm::kGdb},
      {"SignedWords", "dw", 4, true, false, DumpForm::kGdb},
      {"UnsignedGiants", "ug", 8, true, false, DumpForm::kGdb},
      {"SignedGiants", "dg", 8, false, true, DumpForm::kGdb},
      {"SignedHalfwordsWithCommand", "dh", 2, true, true, DumpForm::kGdb},
  };
  return runs;
}

// tcpdump reads packets of these sizes, cut from the input in turn.
constexpr std::size_t kPacketSizes[] = {60, 1, 17, 925};

struct ToolOutput {
  std::vector<std::string> texts;  // one per input
};

// Runs every tool once, in one shell, and keeps what each printed.
class Batch {
 public:
  // The order matters: the folder first, then the inputs and the script that names them, then one
  // shell run, and only then the outputs. The script does not stop at an error, so a tool that is
  // missing or fails leaves an empty text for its own test and the commands after it still run.
  Batch() {
    std::string pattern = (fs::temp_directory_path() / "vexlor-dump-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, which is why pattern is not const, and
    // creates a folder of its own for this process.
    folder_ = mkdtemp(pattern.data());
    // The commands below use bare file names, so the script must not go on in another folder if cd
    // fails.
    std::string script = "cd " + Quoted(folder_.string()) + " || exit 1\n";
    for (const ToolRun& run : Runs()) {
      const std::vector<Bytes> inputs = InputsOf(run.input);
      for (std::size_t index = 0; index < inputs.size(); ++index) {
        const std::string stem = std::string(run.name) + "." + std::to_string(index);
        WriteFile(folder_ / (stem + ".bin"), AsString(inputs[index]));
        std::string command = Quoted(run.program);
        for (const std::string& argument : run.arguments) {
          command += " " + Quoted(argument);
        }
        // The input comes last, after the run's own arguments. The Python one-liner relies on
        // this: it opens argv[-1] and takes an extra argument before it, such as "list", as the
        // sign to print numbers.
        command += " " + stem + ".bin";
        // objcopy takes its output file as a second operand, so the name follows the input; the
        // others print to stdout, which is redirected. Both leave NAME.INDEX.txt, for example
        // Xxd.0.txt for the one-byte input.
        script +=
            run.writesFile ? command + " " + stem + ".txt\n" : command + " > " + stem + ".txt\n";
      }
    }
    script += GdbScript();
    script += TcpdumpScript();
    WriteFile(folder_ / "batch.sh", script);
    // The error file collects stderr of the whole script, and the tests print it when an output is
    // empty. Its path is full and quoted because this redirection happens outside the script,
    // before the cd.
    const std::string run = "sh " + Quoted((folder_ / "batch.sh").string()) + " 2> " +
                            Quoted((folder_ / "errors.txt").string());
    status_ = std::system(run.c_str());
    // Every run gets an entry, with one text for each input in the order of InputsOf, even when a
    // file is missing, so the tests can index the texts without checking their count.
    for (const ToolRun& tool : Runs()) {
      ToolOutput& output = outputs_[tool.name];
      for (std::size_t index = 0; index < InputsOf(tool.input).size(); ++index) {
        output.texts.push_back(
            ReadFile(folder_ / (std::string(tool.name) + "." + std::to_string(index) + ".txt")));
      }
    }
  }
  // The batch is a static object, so this runs when the program exits; until then Read and Errors
  // can still open files in the folder.
  ~Batch() { fs::remove_all(folder_); }

  // Throws std::out_of_range for a name that is not in Runs().
  const ToolOutput& Of(const std::string& name) const { return outputs_.at(name); }
  std::string Read(const std::string& file) const { return ReadFile(folder_ / file); }
  std::string Errors() const { return ReadFile(folder_ / "errors.txt"); }
  int Status() const { return status_; }

  // The first test that asks pays for running all the tools, and later ones share the result.
  // Construction of a local static happens once even if several threads ask together.
  static const Batch& Once() {
    static const Batch batch;
    return batch;
  }

 private:
  std::string GdbScript() {
    // The test builds its expected bytes with the same two arguments, so they have to be changed
    // in both places.
    const Bytes bytes = dump_test::EveryByteShuffled(1003, 77);
    WriteFile(folder_ / "gdb.bin", AsString(bytes));
    // starti stops at the process's first instruction and nothing resumes it, so overwriting the
    // loader's data and stack memory cannot upset a running program. The cast to char* makes the
    // 8192 count bytes, which puts the copy well below the live stack. -nx skips gdb's init files,
    // whose settings could change the output.
    std::string command = Quoted(VEXLOR_GDB) +
                          " -q -nx -batch -ex starti -ex 'set $stack = (char*)$sp - 8192'"
                          " -ex 'restore gdb.bin binary &_rtld_global'"
                          " -ex 'restore gdb.bin binary $stack'";
    for (const GdbRun& run : GdbRuns()) {
      // The count is rounded down to whole units: 1003 bytes give x/501dh for halfwords and
      // x/125xg for giants.
      const std::string x = "x/" + std::to_string(bytes.size() / run.size) + run.command + " " +
                            (run.symbol ? "&_rtld_global" : "$stack");
      // The echoed line starts with @@ and carries the run's name and the command, so that
      // GdbSections can split one output into runs. The doubled backslash leaves \n for gdb's echo
      // to turn into a line end.
      command += " -ex 'echo @@" + std::string(run.name) + " " + x + "\\n' -ex '" + x + "'";
    }
    return command + " /bin/true > gdb.txt\n";
  }

  // Writes a small capture by hand, with the input cut into packets, and returns the two commands
  // that print it. The 1003 and 78 must match those in the tcpdump test.
  std::string TcpdumpScript() {
    const Bytes bytes = dump_test::EveryByteShuffled(1003, 78);
    std::string capture;
    // Appends the low byte first whatever the machine's own byte order: put(0xA1B2C3D4, 4) writes
    // D4 C3 B2 A1. The shift binds tighter than the &, so each step masks the shifted value.
    const auto put = [&capture](std::uint32_t value, int size) {
      for (int index = 0; index < size; ++index) {
        capture += static_cast<char>(value >> (8 * index) & 0xFF);
      }
    };
    // The file header of a pcap capture, 24 bytes in all; each packet then follows behind a header
    // of 16 bytes.
    put(0xA1B2C3D4, 4), put(2, 2), put(4, 2), put(0, 4), put(0, 4), put(65535, 4), put(1, 4);
    std::size_t at = 0;
    for (const std::size_t size : kPacketSizes) {
      put(static_cast<std::uint32_t>(1700000000 + at), 4), put(0, 4);
      // The length is written twice, as bytes captured and as bytes on the wire; equal values say
      // that no packet was cut short.
      put(static_cast<std::uint32_t>(size), 4), put(static_cast<std::uint32_t>(size), 4);
      capture += AsString(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                bytes.begin() + static_cast<std::ptrdiff_t>(at + size)));
      at += size;
    }
    WriteFile(folder_ / "capture.pcap", capture);
    // The doubled -xx and -XX print the link-level header too, which the single letters leave out;
    // without it the packets' first bytes would be missing from the text. -n keeps tcpdump from
    // looking up names.
    return Quoted(VEXLOR_TCPDUMP) + " -n -r capture.pcap -xx > tcpdump-xx.txt\n" +
           Quoted(VEXLOR_TCPDUMP) + " -n -r capture.pcap -XX > tcpdump-XX.txt\n";
  }

  fs::path folder_;
  int status_ = 0;
  std::map<std::string, ToolOutput> outputs_;
};

std::string Utf8(const std::u16string& text) {
  return convert::ToUtf8(text);
}

// True when both forms are among the two that print words behind an offset, equal or not.
// CheckText uses it to let one pass for the other on inputs under eight bytes.
bool SameWords(DumpForm a, DumpForm b) {
  const auto words = [](DumpForm form) {
    return form == DumpForm::kHexdumpWords || form == DumpForm::kOd;
  };
  return words(a) && words(b);
}

// The part of objdump's output after the file's name.
std::string Comparable(const std::string& text) {
  // What objdump prints before this heading names the file it read, which our writer is not told.
  // Text without the heading, as from the other tools, is compared whole.
  const std::size_t section = text.find("Contents of section");
  return section == std::string::npos ? text : text.substr(section);
}

// The text read in auto and in the run's form, with LF and with CR LF.
void CheckText(const std::u16string& written, const Bytes& expected, DumpForm form,
               Outcome outcome) {
  // Both passes expect the same outcome. Text without a line end, such as base64 on one line, is
  // the same in both and is traced as LF twice.
  for (const std::u16string& text : {written, WithCrLf(written)}) {
    SCOPED_TRACE(text.find(u'\r') == std::u16string::npos ? "LF" : "CR LF");
    std::optional<convert::DumpBytes> read;
    std::optional<convert::DumpTextError> refusal;
    // Exactly one of read and refusal is set afterwards, which is what lets the failure messages
    // below dereference the other one. An exception of another type is not caught here and fails
    // the test.
    try {
      read = convert::ReadDumpText(text, dump_test::kNoLimit);
    } catch (const convert::DumpTextError& error) {
      refusal = error;
    }
    switch (outcome) {
      case Outcome::kExact:
        ASSERT_TRUE(read) << refusal->what() << "\n" << Utf8(text.substr(0, 400));
        // A line of a few bytes cannot tell hexdump's hex offsets from od's.
        if (expected.size() >= 8 || !SameWords(read->form, form)) {
          EXPECT_EQ(convert::DumpFormName(read->form), convert::DumpFormName(form));
        }
        EXPECT_EQ(read->bytes, expected);
        break;
      case Outcome::kAmbiguous:
        ASSERT_TRUE(refusal) << "read as " << Utf8(convert::DumpReadingName(*read));
        // Any other refusal fails this case: the text must be turned down because more than one
        // reading fits, not because it cannot be read.
        EXPECT_TRUE(refusal->Ambiguous()) << refusal->what();
        break;
      case Outcome::kRefused:
        EXPECT_TRUE(refusal) << "read as " << Utf8(convert::DumpReadingName(*read));
        break;
    }
    // Naming the form must give the bytes both where the automatic reading found them and where it
    // could not decide, so this also covers a short text that was read as the sister form above.
    if (outcome != Outcome::kRefused) {
      convert::DumpBytes chosen;
      ASSERT_NO_THROW(chosen = convert::ReadDumpTextAs(text, form, dump_test::kNoLimit))
          << Utf8(dump_test::ReadError(text, dump_test::kNoLimit));
      EXPECT_EQ(chosen.bytes, expected);
    }
  }
}

// gtest finds this by the argument's type and prints the run's name in its messages; otherwise it
// would dump the raw bytes of the struct.
void PrintTo(const ToolRun& run, std::ostream* os) {
  *os << run.name;
}

class DumpToolsTest : public ::testing::TestWithParam<ToolRun> {};

TEST_P(DumpToolsTest, WhatTheToolWritesReadsBackOrIsRefused) {
  const ToolRun& run = GetParam();
  ASSERT_STRNE(run.program, "") << run.name << ": the tool is missing (scripts/deps.sh test)";
  const Batch& batch = Batch::Once();
  const std::vector<Bytes> inputs = InputsOf(run.input);
  const ToolOutput& output = batch.Of(run.name);
  for (std::size_t index = 0; index < inputs.size(); ++index) {
    SCOPED_TRACE(inputs[index].size());
    // Catches a tool that was there but printed nothing. The translated objdump runs have env as
    // their program, so for them a missing objdump also shows here and not at the check above.
    ASSERT_FALSE(output.texts[index].empty()) << batch.Errors();
    // The min keeps the iterator inside the input if a run skips more than there is. Skipping 5 of
    // 70000 leaves 69995 bytes to expect.
    const Bytes expected(inputs[index].begin() + static_cast<std::ptrdiff_t>(
                                                     std::min(run.skipped, inputs[index].size())),
                         inputs[index].end());
    CheckText(Widened(output.texts[index]), expected, run.form, run.outcome);
    if (run.oracle) {
      // Compares the texts character for character, blanks and line ends included, against what
      // the tool really wrote and not against the CR LF variant.
      EXPECT_EQ(Comparable(Utf8(run.oracle(inputs[index]).Text())), Comparable(output.texts[index]))
          << "our writer differs from the tool";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, DumpToolsTest, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<ToolRun>& info) {
                           return std::string(info.param.name);
                         });

// The sections of gdb's output, by the marks echoed before each command.
std::map<std::string, std::string> GdbSections(const std::string& output) {
  std::map<std::string, std::string> sections;
  // Points into the map, whose elements stay where they are when others are added. It is null
  // until the first mark, which drops what gdb prints at the start, including the 0x line that
  // tells where the process stopped.
  std::string* section = nullptr;
  std::size_t at = 0;
  while (at < output.size()) {
    // A last line without a line end runs to the end of the output; at then passes the size and
    // ends the loop.
    const std::size_t end = std::min(output.find('\n', at), output.size());
    const std::string line = output.substr(at, end - at);
    if (line.starts_with("@@")) {
      // From "@@HexWords x/250xw &_rtld_global" this takes the key HexWords, and the section then
      // opens with "(gdb) x/250xw &_rtld_global", the line as a user would copy it from a session.
      section = &sections[line.substr(2, line.find(' ') - 2)];
      *section = "(gdb)" + line.substr(line.find(' ')) + "\n";
    } else if (section != nullptr && line.starts_with("0x")) {
      *section += line + "\n";
    }
    at = end + 1;
  }
  return sections;
}

TEST(DumpTools, GdbExamineReadsBack) {
  ASSERT_STRNE(VEXLOR_GDB, "") << "gdb is missing (scripts/deps.sh test)";
  const Batch& batch = Batch::Once();
  const std::map<std::string, std::string> sections = GdbSections(batch.Read("gdb.txt"));
  const Bytes bytes = dump_test::EveryByteShuffled(1003, 77);
  for (const GdbRun& run : GdbRuns()) {
    SCOPED_TRACE(run.name);
    ASSERT_TRUE(sections.contains(run.name)) << batch.Errors();
    std::string text = sections.at(run.name);
    if (!run.withCommandLine) {
      // Drops the "(gdb)" line that GdbSections puts first in each section.
      text.erase(0, text.find('\n') + 1);
    }
    // Makes sure the output really shows the case the run is for. The symbol's first line has no
    // offset, so the plus sign is first met on a later one.
    ASSERT_NE(text.find(run.symbol ? "<_rtld_global+" : "\n0x"), std::string::npos) << text;
    // Only whole units were examined: with size 8, 1003 / 8 * 8 leaves 1000 bytes, with size 2 it
    // leaves 1002.
    const Bytes expected(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(
                                                            bytes.size() / run.size * run.size));
    CheckText(Widened(text), expected, run.form, Outcome::kExact);
    // Our writer, at the same address, writes the same lines.
    const std::string lines = text.substr(text.starts_with("(gdb)") ? text.find('\n') + 1 : 0);
    support::GdbOptions options;
    // Our writer is asked for plain hex in place of z, as both are expected to give the same lines
    // for single bytes.
    options.format = run.command[0] == 'z' ? 'x' : run.command[0];
    options.size = run.size;
    // The address is taken from gdb's first line, since it is not known beforehand. The "0x" is
    // skipped and stoull stops at the first character that is no hex digit, the blank before the
    // symbol or the colon.
    options.address = std::stoull(lines.substr(2), nullptr, 16);
    if (run.symbol) {
      options.symbol = u"_rtld_global";
    }
    EXPECT_EQ(Utf8(support::WriteGdb(expected, options).Text()), lines);
  }
}

TEST(DumpTools, TcpdumpHexReadsBack) {
  ASSERT_STRNE(VEXLOR_TCPDUMP, "") << "tcpdump is missing (scripts/deps.sh test)";
  const Batch& batch = Batch::Once();
  const Bytes bytes = dump_test::EveryByteShuffled(1003, 78);
  std::vector<Bytes> packets;
  std::size_t at = 0;
  // Cuts the bytes as TcpdumpScript did. CheckText compares the packets joined together, while our
  // writer needs them one by one.
  for (const std::size_t size : kPacketSizes) {
    packets.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  }
  for (const bool ascii : {false, true}) {
    SCOPED_TRACE(ascii ? "-XX" : "-xx");
    const std::string text = batch.Read(ascii ? "tcpdump-XX.txt" : "tcpdump-xx.txt");
    ASSERT_FALSE(text.empty()) << batch.Errors();
    CheckText(Widened(text), bytes, DumpForm::kTcpdump, Outcome::kExact);
    // The reading's name carries the packet count, so this shows that the reader kept the packets
    // apart, which the joined bytes alone would not.
    EXPECT_EQ(Utf8(convert::DumpReadingName(convert::ReadDumpText(Widened(text), 1 << 20))),
              "tcpdump（4 个包）");
    // Our writer's lines of bytes are tcpdump's.
    std::string ours;
    for (const support::DumpLine& line : support::WriteTcpdump(packets, ascii).lines) {
      // Keeps only lines of data, as the summary line above each packet is not compared.
      if (line.kind == support::DumpLine::Kind::kData) {
        ours += Utf8(line.text) + "\n";
      }
    }
    std::string theirs;
    // Collects tcpdump's hex lines, which start with a tab where the summary lines do not. The
    // loop counts on each line ending in a line feed, as from moves on to the character after it.
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t end = text.find('\n', from);
      if (text[from] == '\t') {
        theirs += text.substr(from, end + 1 - from);
      }
      from = end + 1;
    }
    EXPECT_EQ(ours, theirs);
  }
}

// The benchmark's xxd text is what xxd itself prints for its bytes.
TEST(DumpTools, TheBenchmarksXxdTextIsXxds) {
  ASSERT_STRNE(VEXLOR_XXD, "");
  // A full xxd line is 68 characters: 10 for the offset, 39 of hex, 2 blanks, 16 printable and the
  // line end. The length asked for is 40 such lines plus 30 characters, too few for another line,
  // hence the 640 bytes checked next.
  const support::XxdText dump = support::MakeXxdText(68 * 40 + 30);
  ASSERT_EQ(dump.bytes.size(), 16U * 40);
  // Our xxd writer is xxd's own (run Xxd, above).
  EXPECT_EQ(Utf8(support::WriteXxd(dump.bytes, support::XxdOptions()).Text()), Utf8(dump.text));
}

}  // namespace
