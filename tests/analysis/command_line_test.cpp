#include "analysis/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace analysis {
namespace {

using Kind = CommandLine::Kind;

struct LineRow {
  const char* name;
  std::vector<std::u16string> arguments;
  Kind kind;
  std::u16string text;  // the file, or the usage error's message
};

TEST(ParseCommandLine, EachFormOfTheCommandLine) {
  const std::vector<LineRow> rows = {
      {"Nothing", {}, Kind::kWindow, u""},
      {"File", {u"dump.bin"}, Kind::kFile, u"dump.bin"},
      {"StandardInput", {u"-"}, Kind::kStandardInput, u""},
      {"Help", {u"--help"}, Kind::kHelp, u""},
      {"ShortHelp", {u"-h"}, Kind::kHelp, u""},
      {"HelpWins", {u"a.bin", u"--help"}, Kind::kHelp, u""},
      {"FileAfterOptionsEnd", {u"--", u"-name"}, Kind::kFile, u"-name"},
      {"DashAfterOptionsEndIsAFile", {u"--", u"-"}, Kind::kFile, u"-"},
      {"HelpAfterOptionsEndIsAFile", {u"--", u"--help"}, Kind::kFile, u"--help"},
      {"EmptyName", {u""}, Kind::kFile, u""},
      {"UnknownOption", {u"--bogus"}, Kind::kUsageError, u"不认识的选项“--bogus”"},
      {"TwoFiles", {u"a.bin", u"b.bin"}, Kind::kUsageError, u"一次只能打开一个文件"},
      {"FileAndStandardInput", {u"a.bin", u"-"}, Kind::kUsageError, u"一次只能打开一个文件"},
  };
  for (const LineRow& row : rows) {
    SCOPED_TRACE(row.name);
    const CommandLine line = ParseCommandLine(row.arguments);
    EXPECT_EQ(line.kind, row.kind);
    EXPECT_EQ(line.kind == Kind::kUsageError ? line.message : line.file, row.text);
  }
}

}  // namespace
}  // namespace analysis
