#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/command_line.h"

namespace app {

class DigitalToolsWindow;

// How standard input stands. Call it first in main: a closed descriptor 0
// would be taken by the next file the program opens.
analysis::StandardInput LookAtStandardInput();

// Points each of the descriptors 0, 1 and 2 that is closed at /dev/null, so
// that none of the program's own descriptors takes its place (and is then
// read as standard input or written as its output).
void FillClosedStandardDescriptors();

// The command line as main gets it, as bytes; the program's name first.
analysis::CommandLine ReadCommandLine(int argc, char** argv);

// For --help, a usage error and "-" with a standard input that cannot be
// read: prints the usage or the message (to stderr, with the usage after a
// usage error) and gives the exit code, 0 or 2; the window does not open,
// and no display is needed. None otherwise.
std::optional<int> AnswerWithoutWindow(const analysis::CommandLine& line,
                                       analysis::StandardInput input);

// What the window system is given in place of main's arguments: the
// program's name and its own options, none of ours, so that it takes no file
// name after "--" for an option of its own.
class WindowSystemArguments {
 public:
  WindowSystemArguments(const char* program, const analysis::CommandLine& line);
  WindowSystemArguments(const WindowSystemArguments&) = delete;
  WindowSystemArguments& operator=(const WindowSystemArguments&) = delete;
  // Both live as long as this object; QApplication keeps them.
  int& Count() { return count_; }
  char** Values() { return pointers_.data(); }

 private:
  std::vector<std::string> values_;
  std::vector<char*> pointers_;
  int count_ = 0;
};

// Opens the file or standard input that the line names, in the shown window;
// a file that cannot be read gets its message there.
void OpenFromCommandLine(DigitalToolsWindow& window, const analysis::CommandLine& line);

}  // namespace app
