// Round trips through the tools that write dumps: random bytes holding every
// value 00 to FF, in lengths that end in the middle of a line, are written
// by xxd, hexdump, od, base64, objcopy and Python, and what they print reads
// back to the same bytes in the form it is.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "convert/dump_text.h"
#include "tests/convert/dump_test_util.h"
#include "tests/support/hex_dump.h"

namespace {

namespace fs = std::filesystem;
using convert::Bytes;
using convert::DumpForm;

// Python starts slowly, so its forms, which have no lines, get one input.
enum class Input { kEveryByte, kEveryByteOnce, kZeroRuns, kOverSixtyFourKiB };

struct ToolRun {
  const char* name;
  const char* program;
  std::vector<std::string> arguments;
  DumpForm form;
  Input input = Input::kEveryByte;
  bool writesFile = false;  // the tool writes the file named last (objcopy)
  std::size_t skipped = 0;  // bytes the tool leaves out at the start (xxd -s)
};

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "vexlor-dump-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string Quoted(const std::string& argument) {
  std::string quoted = "'";
  for (const char c : argument) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs the command and returns what it printed; fails the test when it ends
// with a status other than 0.
std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return output;
  }
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output.append(buffer, count);
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  return output;
}

std::u16string Widened(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

// What the tool prints for the bytes.
std::u16string Dump(const ToolRun& run, const Bytes& bytes, const fs::path& folder) {
  const fs::path input = folder / "input.bin";
  const fs::path output = folder / "output.txt";
  WriteBytes(input, bytes);
  std::string command = Quoted(run.program);
  for (const std::string& argument : run.arguments) {
    command += " " + Quoted(argument);
  }
  command += " " + Quoted(input.string());
  if (run.writesFile) {
    Run(command + " " + Quoted(output.string()));
    return Widened(ReadFile(output));
  }
  return Widened(Run(command));
}

std::vector<Bytes> InputsOf(Input input) {
  switch (input) {
    case Input::kEveryByte: {
      std::vector<Bytes> inputs;
      for (const std::size_t size : {1, 17, 1003}) {
        inputs.push_back(dump_test::EveryByteShuffled(size, size));
      }
      return inputs;
    }
    case Input::kEveryByteOnce:
      return {dump_test::EveryByteShuffled(1003, 1003)};
    case Input::kZeroRuns: {
      // Lines of zeros in a row, which some tools print once and then "*".
      Bytes bytes = dump_test::EveryByteShuffled(16, 1);
      bytes.resize(16 + 100, 0);
      const Bytes tail = dump_test::EveryByteShuffled(3, 2);
      bytes.insert(bytes.end(), tail.begin(), tail.end());
      return {bytes};
    }
    case Input::kOverSixtyFourKiB:
      return {dump_test::EveryByteShuffled(70000, 3)};
  }
  return {};
}

// Reads a file and prints it as Python writes a bytes literal, or with an
// argument before the file, as a list of numbers.
constexpr const char* kPython =
    "import sys; data = open(sys.argv[-1], 'rb').read(); "
    "print(list(data) if len(sys.argv) > 2 else repr(data))";

void PrintTo(const ToolRun& run, std::ostream* os) {
  *os << run.name;
}

class DumpToolsTest : public ::testing::TestWithParam<ToolRun> {};

TEST_P(DumpToolsTest, WhatTheToolWritesReadsBack) {
  const ToolRun& run = GetParam();
  ASSERT_STRNE(run.program, "") << run.name << ": the tool is missing (scripts/deps.sh test)";
  const TemporaryFolder folder;
  for (const Bytes& bytes : InputsOf(run.input)) {
    SCOPED_TRACE(bytes.size());
    const std::u16string text = Dump(run, bytes, folder.Path());
    const Bytes expected(bytes.begin() + static_cast<std::ptrdiff_t>(run.skipped), bytes.end());
    convert::DumpBytes read;
    ASSERT_NO_THROW(read = convert::ReadDumpText(text, dump_test::kNoLimit))
        << convert::ToUtf8(dump_test::ReadError(text, dump_test::kNoLimit));
    EXPECT_EQ(convert::DumpFormName(read.form), convert::DumpFormName(run.form));
    EXPECT_EQ(read.bytes, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, DumpToolsTest,
    ::testing::Values(
        ToolRun{"Xxd", VEXLOR_XXD, {}, DumpForm::kXxd},
        ToolRun{"XxdGroupsOfOne", VEXLOR_XXD, {"-g1"}, DumpForm::kXxd},
        ToolRun{"XxdNoGroups", VEXLOR_XXD, {"-g0"}, DumpForm::kXxd},
        ToolRun{"XxdGroupsOfThree", VEXLOR_XXD, {"-g3"}, DumpForm::kXxd},
        ToolRun{"XxdGroupsOfEight", VEXLOR_XXD, {"-g8"}, DumpForm::kXxd},
        ToolRun{"XxdSevenALine", VEXLOR_XXD, {"-c7"}, DumpForm::kXxd},
        ToolRun{"XxdThirtyTwoALine", VEXLOR_XXD, {"-c32", "-g4"}, DumpForm::kXxd},
        ToolRun{"XxdUpperCase", VEXLOR_XXD, {"-u"}, DumpForm::kXxd},
        ToolRun{"XxdOffsetAdded", VEXLOR_XXD, {"-o", "256"}, DumpForm::kXxd},
        ToolRun{
            "XxdSeek", VEXLOR_XXD, {"-s", "5"}, DumpForm::kXxd, Input::kOverSixtyFourKiB, false, 5},
        ToolRun{"XxdAutoskip", VEXLOR_XXD, {"-a"}, DumpForm::kXxd, Input::kZeroRuns},
        ToolRun{"XxdLittleEndian", VEXLOR_XXD, {"-e"}, DumpForm::kXxdLittleEndian},
        ToolRun{"XxdLittleEndianWords", VEXLOR_XXD, {"-e", "-g2"}, DumpForm::kXxdLittleEndian},
        ToolRun{"XxdLittleEndianEights", VEXLOR_XXD, {"-e", "-g8"}, DumpForm::kXxdLittleEndian},
        ToolRun{"XxdLittleEndianEightALine", VEXLOR_XXD, {"-e", "-c8"}, DumpForm::kXxdLittleEndian},
        ToolRun{"XxdPlain", VEXLOR_XXD, {"-p"}, DumpForm::kPlainHex},
        ToolRun{"XxdInclude", VEXLOR_XXD, {"-i"}, DumpForm::kByteArray},
        ToolRun{"HexdumpCanonical", VEXLOR_HEXDUMP, {"-C"}, DumpForm::kHexdumpCanonical},
        ToolRun{"HexdumpCanonicalRepeats",
                VEXLOR_HEXDUMP,
                {"-C"},
                DumpForm::kHexdumpCanonical,
                Input::kZeroRuns},
        ToolRun{"OdHex", VEXLOR_OD, {"-A", "x", "-t", "x1z"}, DumpForm::kOd},
        ToolRun{
            "OdHexRepeats", VEXLOR_OD, {"-A", "x", "-t", "x1z"}, DumpForm::kOd, Input::kZeroRuns},
        ToolRun{"OdOctalOffsets", VEXLOR_OD, {"-t", "x1"}, DumpForm::kOd},
        ToolRun{"OdDecimalOffsets", VEXLOR_OD, {"-A", "d", "-t", "x1z"}, DumpForm::kOd},
        ToolRun{"OdEightALine", VEXLOR_OD, {"-A", "x", "-t", "x1z", "-w8"}, DumpForm::kOd},
        ToolRun{"OdNoOffsets", VEXLOR_OD, {"-A", "n", "-t", "x1"}, DumpForm::kPlainHex},
        ToolRun{"Base64", VEXLOR_BASE64, {}, DumpForm::kBase64},
        ToolRun{"Base64OneLine", VEXLOR_BASE64, {"-w0"}, DumpForm::kBase64},
        ToolRun{"ObjcopyIntelHex",
                VEXLOR_OBJCOPY,
                {"-I", "binary", "-O", "ihex"},
                DumpForm::kIntelHex,
                Input::kEveryByte,
                true},
        ToolRun{"ObjcopyIntelHexSegments",
                VEXLOR_OBJCOPY,
                {"-I", "binary", "-O", "ihex"},
                DumpForm::kIntelHex,
                Input::kOverSixtyFourKiB,
                true},
        ToolRun{"ObjcopyIntelHexLinear",
                VEXLOR_OBJCOPY,
                {"-I", "binary", "-O", "ihex", "--change-addresses", "0x08000000"},
                DumpForm::kIntelHex,
                Input::kEveryByte,
                true},
        ToolRun{"ObjcopySRecord",
                VEXLOR_OBJCOPY,
                {"-I", "binary", "-O", "srec"},
                DumpForm::kSRecord,
                Input::kEveryByte,
                true},
        ToolRun{"ObjcopySRecordS2",
                VEXLOR_OBJCOPY,
                {"-I", "binary", "-O", "srec"},
                DumpForm::kSRecord,
                Input::kOverSixtyFourKiB,
                true},
        ToolRun{"ObjcopySRecordS3",
                VEXLOR_OBJCOPY,
                {"-I", "binary", "-O", "srec", "--srec-forceS3"},
                DumpForm::kSRecord,
                Input::kEveryByte,
                true},
        ToolRun{"PythonBytesRepr",
                VEXLOR_PYTHON3,
                {"-S", "-c", kPython},
                DumpForm::kBytesLiteral,
                Input::kEveryByteOnce},
        ToolRun{"PythonList",
                VEXLOR_PYTHON3,
                {"-S", "-c", kPython, "list"},
                DumpForm::kByteArray,
                Input::kEveryByteOnce}),
    [](const ::testing::TestParamInfo<ToolRun>& info) { return std::string(info.param.name); });

// The benchmark's xxd text is what xxd itself prints for its bytes.
TEST(DumpTools, TheBenchmarksXxdTextIsXxds) {
  ASSERT_STRNE(VEXLOR_XXD, "");
  const support::XxdText dump = support::MakeXxdText(68 * 40 + 30);
  ASSERT_EQ(dump.bytes.size(), 16U * 40);
  const TemporaryFolder folder;
  const ToolRun xxd{"Xxd", VEXLOR_XXD, {}, DumpForm::kXxd};
  EXPECT_EQ(Dump(xxd, dump.bytes, folder.Path()), dump.text);
}

}  // namespace
