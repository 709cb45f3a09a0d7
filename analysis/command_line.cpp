/*
 * Turns the start arguments into one request: options for the window system are collected in their
 * order, operands name a file or standard input, and help or a mistake ends the parse with its own
 * kind. Help is looked for first, so it wins over a mistake elsewhere before "--". The main pass
 * then walks the arguments once, and operands are counted only after it, so an unknown option is
 * reported ahead of a surplus file. Nothing here prints or opens anything: the messages go back to
 * the caller.
 */
#include "analysis/command_line.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace analysis {
namespace {

// The window system's options that take the next argument as their value,
// those that stand alone and those that carry it after "=" (Qt's, which it
// also takes with two dashes).
constexpr std::string_view kValueOptions[] = {"-platform",
                                              "-platformpluginpath",
                                              "-platformtheme",
                                              "-plugin",
                                              "-qwindowgeometry",
                                              "-geometry",
                                              "-qwindowicon",
                                              "-icon",
                                              "-qwindowtitle",
                                              "-title",
                                              "-session",
                                              "-style",
                                              "-stylesheet",
                                              "-display",
                                              "-name",
                                              "-visual",
                                              "-qmljsdebugger"};
constexpr std::string_view kAloneOptions[] = {"-reverse", "-widgetcount", "-testability",
                                              "-nograb",  "-dograb",      "-sync"};
// Matched as prefixes: "-style=x" is complete in one argument, while a plain "-style" takes the
// next one.
constexpr std::string_view kJoinedOptions[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

bool IsHelp(std::string_view argument) {
  return argument == "-h" || argument == "--help";
}

template <std::size_t N>
bool Among(const std::string_view (&names)[N], std::string_view option) {
  return std::find(std::begin(names), std::end(names), option) != std::end(names);
}

CommandLine UsageError(std::u16string message) {
  CommandLine line;
  line.kind = CommandLine::Kind::kUsageError;
  line.message = std::move(message);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  // Without a "--" this is the end of the list, so the comparisons with it below hold in both
  // cases.
  const auto optionsEnd = std::find(arguments.begin(), arguments.end(), "--");
  // This pass knows nothing of option values: "-title -h" gives help too.
  if (std::any_of(arguments.begin(), optionsEnd, IsHelp)) {
    return {CommandLine::Kind::kHelp, {}, {}, {}};
  }
  CommandLine line;
  std::vector<CommandLine> operands;
  for (auto at = arguments.begin(); at != arguments.end(); ++at) {
    const std::string& argument = *at;
    if (at >= optionsEnd) {
      // Only the first "--" is dropped; a second one is a file name, so "-- --" opens the file
      // "--".
      if (at != optionsEnd) {
        operands.push_back({CommandLine::Kind::kFile, argument, {}, {}});
      }
      continue;
    }
    if (argument == "-") {
      operands.push_back({CommandLine::Kind::kStandardInput, {}, {}, {}});
      continue;
    }
    // An empty argument counts as a file name, and testing for it first keeps front() off an empty
    // string.
    if (argument.empty() || argument.front() != '-') {
      operands.push_back({CommandLine::Kind::kFile, argument, {}, {}});
      continue;
    }
    // The window system reads "--style" as "-style".
    const std::string_view option =
        std::string_view(argument).substr(argument.starts_with("--") ? 1 : 0);
    if (Among(kAloneOptions, option) ||
        std::any_of(std::begin(kJoinedOptions), std::end(kJoinedOptions),
                    [&](std::string_view joined) { return option.starts_with(joined); })) {
      line.windowSystemOptions.push_back(argument);
    } else if (Among(kValueOptions, option)) {
      // A "--" cannot serve as the value, so "-style --" is refused just like a "-style" at the
      // end. Any other argument is taken, even one with a dash.
      if (std::next(at) == optionsEnd) {
        return UsageError(u"选项“" + ShownName(argument) + u"”后面缺少它的值");
      }
      line.windowSystemOptions.push_back(argument);
      // Stepping over the value here keeps the loop from reading it as an operand.
      line.windowSystemOptions.push_back(*++at);
    } else {
      return UsageError(u"不认识的选项“" + ShownName(argument) + u"”");
    }
  }
  // "-" counts as well, so "a.bin -" is refused.
  if (operands.size() > 1) {
    return UsageError(u"一次只能打开一个文件");
  }
  // With no operand the kind stays kWindow, and the collected options are still returned.
  if (!operands.empty()) {
    line.kind = operands.front().kind;
    line.file = std::move(operands.front().file);
  }
  return line;
}

std::u16string UsageText() {
  return u"用法：vexlorhex [文件 | -]\n"
         u"  文件   打开文件，把其中的字节写入数据文本\n"
         u"  -      从标准输入读取字节（vexlorhex - < dump.bin）\n"
         u"  --     其后的参数都当作文件名\n";
}

std::optional<std::u16string> StandardInputRefusal(StandardInput input) {
  switch (input) {
    case StandardInput::kReadable:
      break;
    case StandardInput::kClosed:
      return u"标准输入已关闭，没有可读取的字节";
    case StandardInput::kTerminal:
      return u"标准输入是终端：请用管道或重定向送入字节，例如 vexlorhex - < dump.bin";
  }
  return std::nullopt;
}

}  // namespace analysis
