#pragma once

#include <optional>

#include <QStringList>

#include "analysis/command_line.h"

namespace app {

class DigitalToolsWindow;

// Whether the raw arguments ask for --help (or -h) before any "--": the
// usage is printed before Qt starts, so that it needs no display.
bool AsksForHelp(int argc, char** argv);

// The command line as QCoreApplication::arguments() gives it, once Qt has
// taken its own options; the program's name comes first.
analysis::CommandLine ReadCommandLine(const QStringList& arguments);

// Prints the usage to standard output.
void PrintUsage();

// For --help and a usage error: prints the usage (to stderr after the error)
// and gives the exit code, 0 or 2; the window does not open. None otherwise.
std::optional<int> AnswerWithoutWindow(const analysis::CommandLine& line);

// Opens the file or standard input that the line names, in the shown window;
// a file that cannot be read gets its message there.
void OpenFromCommandLine(DigitalToolsWindow& window, const analysis::CommandLine& line);

}  // namespace app
