#pragma once

#include <string>
#include <vector>

namespace analysis {

// What the program is asked to do at start: "vexlorhex", "vexlorhex FILE",
// "vexlorhex -" (standard input), "vexlorhex --help"; "--" ends the options,
// so "vexlorhex -- -name" opens the file "-name".
struct CommandLine {
  enum class Kind { kWindow, kFile, kStandardInput, kHelp, kUsageError };
  Kind kind = Kind::kWindow;
  std::u16string file;     // kFile
  std::u16string message;  // kUsageError: what is wrong
};

// The arguments after the program's name, once Qt has taken its own.
CommandLine ParseCommandLine(const std::vector<std::u16string>& arguments);

// The text of --help, and the line a usage error ends with.
std::u16string UsageText();

}  // namespace analysis
