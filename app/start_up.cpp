/*
 * Takes the program from main's raw arguments to a decision: answer on the console, or open the
 * window with a file or standard input. LookAtStandardInput has to run before
 * FillClosedStandardDescriptors, which opens a closed descriptor 0 and so hides that it was
 * closed. Its result then goes to AnswerWithoutWindow along with the parsed line.
 */
#include "app/start_up.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "app/digital_tools_window.h"
#include "convert/conversion_error.h"

namespace app {
namespace {

// F_GETFD only queries the descriptor; a failure other than EBADF counts as open.
bool IsClosed(int descriptor) {
  return ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

void PrintTo(std::FILE* stream, const std::u16string& text) {
  std::fputs(convert::ToUtf8(text).c_str(), stream);
}

}  // namespace

analysis::StandardInput LookAtStandardInput() {
  if (IsClosed(STDIN_FILENO)) {
    return analysis::StandardInput::kClosed;
  }
  return ::isatty(STDIN_FILENO) ? analysis::StandardInput::kTerminal
                                : analysis::StandardInput::kReadable;
}

void FillClosedStandardDescriptors() {
  // Ascending order matters, as open() takes the lowest free number: with 0 and 2 closed, the
  // first call yields 0 and the second 2.
  for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (IsClosed(descriptor)) {
      // The lowest free descriptor is the closed one.
      ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
  }
}

analysis::CommandLine ReadCommandLine(int argc, char** argv) {
  std::vector<std::string> after;
  for (int index = 1; index < argc; ++index) {
    after.emplace_back(argv[index]);
  }
  return analysis::ParseCommandLine(after);
}

std::optional<int> AnswerWithoutWindow(const analysis::CommandLine& line,
                                       analysis::StandardInput input) {
  using Kind = analysis::CommandLine::Kind;
  switch (line.kind) {
    case Kind::kHelp:
      PrintTo(stdout, analysis::UsageText());
      return 0;
    case Kind::kUsageError:
      PrintTo(stderr, u"vexlorhex：" + line.message + u"\n" + analysis::UsageText());
      return 2;
    case Kind::kStandardInput:
      if (const std::optional<std::u16string> refusal = analysis::StandardInputRefusal(input)) {
        PrintTo(stderr, u"vexlorhex：" + *refusal + u"\n");
        return 2;
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

WindowSystemArguments::WindowSystemArguments(const char* program,
                                             const analysis::CommandLine& line) {
  values_.emplace_back(program);
  values_.insert(values_.end(), line.windowSystemOptions.begin(), line.windowSystemOptions.end());
  // Pointers are taken only once values_ is complete, since growing the vector could move the
  // strings.
  for (std::string& value : values_) {
    pointers_.push_back(value.data());
  }
  count_ = static_cast<int>(values_.size());
  // argv ends with a null pointer, which count_ leaves out.
  pointers_.push_back(nullptr);
}

void OpenFromCommandLine(DigitalToolsWindow& window, const analysis::CommandLine& line) {
  if (line.kind == analysis::CommandLine::Kind::kFile) {
    window.OpenFile(line.file);
  } else if (line.kind == analysis::CommandLine::Kind::kStandardInput) {
    window.OpenStandardInput();
  }
}

}  // namespace app
