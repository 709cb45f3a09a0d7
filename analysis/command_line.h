#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/file_name.h"

namespace analysis {

// What the program is asked to do at start: "vexlorhex", "vexlorhex FILE",
// "vexlorhex -" (standard input), "vexlorhex --help"; "--" ends the options,
// so "vexlorhex -- -name" opens the file "-name". The window system's own
// options (-platform NAME, -style NAME, -reverse, ...) are handed on to it;
// any other option is a usage error, found before the window system starts,
// so that it needs no display.
struct CommandLine {
  enum class Kind { kWindow, kFile, kStandardInput, kHelp, kUsageError };
  Kind kind = Kind::kWindow;
  FilePath file;           // kFile: the name's bytes as they were given
  std::u16string message;  // kUsageError: what is wrong
  // The window system's options with their values, in their order.
  std::vector<std::string> windowSystemOptions;
};

// The arguments after the program's name, as bytes.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help, and the line a usage error ends with.
std::u16string UsageText();

// How standard input stands when the program starts.
enum class StandardInput { kReadable, kClosed, kTerminal };

// Why "vexlorhex -" cannot read standard input, or none when it can: a closed
// one has nothing to give, and a terminal would wait for bytes typed at it.
std::optional<std::u16string> StandardInputRefusal(StandardInput input);

}  // namespace analysis
