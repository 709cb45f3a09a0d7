#include "app/start_up.h"

#include <cstdio>
#include <cstring>

#include "app/digital_tools_window.h"
#include "textview/qt_text.h"

namespace app {

bool AsksForHelp(int argc, char** argv) {
  for (int index = 1; index < argc && std::strcmp(argv[index], "--") != 0; ++index) {
    if (std::strcmp(argv[index], "-h") == 0 || std::strcmp(argv[index], "--help") == 0) {
      return true;
    }
  }
  return false;
}

void PrintUsage() {
  std::fputs(textview::FromView(analysis::UsageText()).toUtf8().constData(), stdout);
}

analysis::CommandLine ReadCommandLine(const QStringList& arguments) {
  std::vector<std::u16string> after;
  for (qsizetype index = 1; index < arguments.size(); ++index) {
    after.push_back(arguments[index].toStdU16String());
  }
  return analysis::ParseCommandLine(after);
}

std::optional<int> AnswerWithoutWindow(const analysis::CommandLine& line) {
  const QByteArray usage = textview::FromView(analysis::UsageText()).toUtf8();
  switch (line.kind) {
    case analysis::CommandLine::Kind::kHelp:
      PrintUsage();
      return 0;
    case analysis::CommandLine::Kind::kUsageError:
      std::fprintf(stderr, "vexlorhex：%s\n%s",
                   textview::FromView(line.message).toUtf8().constData(), usage.constData());
      return 2;
    default:
      return std::nullopt;
  }
}

void OpenFromCommandLine(DigitalToolsWindow& window, const analysis::CommandLine& line) {
  if (line.kind == analysis::CommandLine::Kind::kFile) {
    window.OpenFile(textview::FromView(line.file));
  } else if (line.kind == analysis::CommandLine::Kind::kStandardInput) {
    window.OpenStandardInput();
  }
}

}  // namespace app
