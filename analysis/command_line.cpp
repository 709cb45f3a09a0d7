#include "analysis/command_line.h"

namespace analysis {

CommandLine ParseCommandLine(const std::vector<std::u16string>& arguments) {
  std::vector<CommandLine> operands;
  bool options = true;
  for (const std::u16string& argument : arguments) {
    if (options && argument == u"--") {
      options = false;
    } else if (options && (argument == u"-h" || argument == u"--help")) {
      return {CommandLine::Kind::kHelp, {}, {}};
    } else if (options && argument == u"-") {
      operands.push_back({CommandLine::Kind::kStandardInput, {}, {}});
    } else if (options && !argument.empty() && argument.front() == u'-') {
      return {CommandLine::Kind::kUsageError, {}, u"不认识的选项“" + argument + u"”"};
    } else {
      operands.push_back({CommandLine::Kind::kFile, argument, {}});
    }
  }
  if (operands.size() > 1) {
    return {CommandLine::Kind::kUsageError, {}, u"一次只能打开一个文件"};
  }
  return operands.empty() ? CommandLine{} : operands.front();
}

std::u16string UsageText() {
  return u"用法：vexlorhex [文件 | -]\n"
         u"  文件   打开文件，把其中的字节写入数据文本\n"
         u"  -      从标准输入读取字节（vexlorhex - < dump.bin）\n"
         u"  --     其后的参数都当作文件名\n";
}

}  // namespace analysis
