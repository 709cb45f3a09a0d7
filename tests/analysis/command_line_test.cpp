/*
 * Runs the command line parser over a table of argument lists and compares the kind of start, the
 * file name, the error message and the options meant for the window system. The rows also fix
 * which rule wins when several apply, such as help over an unknown option.
 */
#include "analysis/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace analysis {
namespace {

using Kind = CommandLine::Kind;

struct LineRow {
  const char* name;
  // Without the program's name: an empty list is a plain start that opens the window.
  std::vector<std::string> arguments;
  Kind kind;
  // The bytes as given, even if they are not UTF-8. An empty name is still a file, so kind has to
  // be asked, not whether this is empty.
  std::string file;
  std::u16string message;  // a usage error's
  std::vector<std::string> windowSystemOptions;
};

// After "--" each argument is a file name, so "-reverse" and "-x" there count as two files and
// fail. Before it, an option that needs a value takes the next argument whatever it looks like:
// "-x" is the value of "-qwindowtitle". With "-stylesheet=a.qss" the value is already there, so
// "a.bin" remains the file.
TEST(ParseCommandLine, EachFormOfTheCommandLine) {
  const std::vector<LineRow> rows = {
      {"Nothing", {}, Kind::kWindow, "", u"", {}},
      {"File", {"dump.bin"}, Kind::kFile, "dump.bin", u"", {}},
      {"StandardInput", {"-"}, Kind::kStandardInput, "", u"", {}},
      {"Help", {"--help"}, Kind::kHelp, "", u"", {}},
      {"ShortHelp", {"-h"}, Kind::kHelp, "", u"", {}},
      {"HelpWins", {"a.bin", "--help"}, Kind::kHelp, "", u"", {}},
      {"HelpWinsOverAnUnknownOption", {"-x", "--help"}, Kind::kHelp, "", u"", {}},
      {"FileAfterOptionsEnd", {"--", "-name"}, Kind::kFile, "-name", u"", {}},
      {"DashAfterOptionsEndIsAFile", {"--", "-"}, Kind::kFile, "-", u"", {}},
      {"HelpAfterOptionsEndIsAFile", {"--", "--help"}, Kind::kFile, "--help", u"", {}},
      // The window system's own options are not file names after "--".
      {"WindowSystemOptionAfterOptionsEnd", {"--", "-reverse"}, Kind::kFile, "-reverse", u"", {}},
      {"WindowSystemOptions",
       {"-platform", "offscreen", "-reverse", "--style", "fusion", "-stylesheet=a.qss", "a.bin"},
       Kind::kFile,
       "a.bin",
       u"",
       {"-platform", "offscreen", "-reverse", "--style", "fusion", "-stylesheet=a.qss"}},
      {"AValueLikeAnOption",
       {"-qwindowtitle", "-x"},
       Kind::kWindow,
       "",
       u"",
       {"-qwindowtitle", "-x"}},
      {"NotUtf8", {"caf\xE9.bin"}, Kind::kFile, "caf\xE9.bin", u"", {}},
      {"EmptyName", {""}, Kind::kFile, "", u"", {}},
      {"UnknownOption", {"--bogus"}, Kind::kUsageError, "", u"不认识的选项“--bogus”", {}},
      {"UnknownOptionNotUtf8", {"-\xFF"}, Kind::kUsageError, "", u"不认识的选项“-\\xFF”", {}},
      {"ValueMissing",
       {"a.bin", "-platform"},
       Kind::kUsageError,
       "",
       u"选项“-platform”后面缺少它的值",
       {}},
      {"TwoFiles", {"a.bin", "b.bin"}, Kind::kUsageError, "", u"一次只能打开一个文件", {}},
      {"TwoFilesAfterOptionsEnd",
       {"--", "-reverse", "-x"},
       Kind::kUsageError,
       "",
       u"一次只能打开一个文件",
       {}},
      {"FileAndStandardInput", {"a.bin", "-"}, Kind::kUsageError, "", u"一次只能打开一个文件", {}},
  };
  for (const LineRow& row : rows) {
    SCOPED_TRACE(row.name);
    const CommandLine line = ParseCommandLine(row.arguments);
    EXPECT_EQ(line.kind, row.kind);
    EXPECT_EQ(line.file, row.file);
    EXPECT_EQ(line.message, row.message);
    // After a usage error the options gathered so far are left open: the ValueMissing row does not
    // say whether "-platform" is among them.
    if (line.kind != Kind::kUsageError) {
      EXPECT_EQ(line.windowSystemOptions, row.windowSystemOptions);
    }
  }
}

}  // namespace
}  // namespace analysis
