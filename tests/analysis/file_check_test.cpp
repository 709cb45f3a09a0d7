/*
 * Compares whole user-facing messages with literals written out here, for FileFacts and error
 * codes made by hand, so nothing is opened on disk. A table drives FileRefusal through file kinds,
 * sizes and errors, and a second test calls the message functions directly. The texts contain the
 * limit as digits, so a change to kMaxDataBytes or to a wording has to be repeated in the rows.
 */
#include "analysis/file_check.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace analysis {
namespace {

// Puts an errno value in the generic category, where ENOENT and the others have their POSIX
// meaning.
std::error_code Errno(int value) {
  return {value, std::generic_category()};
}

struct RefusalRow {
  const char* name;
  FileFacts facts;
  std::u16string message;  // empty: the file is read
};

TEST(FileRefusal, EachFileThatIsNotReadGetsItsReason) {
  constexpr std::uint64_t kLimit = kMaxDataBytes;
  // The limit itself is still accepted: 67,108,864 bytes give no message, and one byte more is
  // refused with both numbers.
  const std::vector<RefusalRow> rows = {
      {"Regular", {u"a.bin", FileKind::kRegular, 1024, {}}, u""},
      {"Empty", {u"a.bin", FileKind::kRegular, 0, {}}, u""},
      {"ExactlyTheLimit", {u"a.bin", FileKind::kRegular, kLimit, {}}, u""},
      {"OverTheLimit",
       {u"big.bin", FileKind::kRegular, kLimit + 1, {}},
       u"“big.bin”太大：有 67,108,865 字节，上限是 67,108,864 字节（64 "
       u"MiB；数据文本的每个字节要占三个字符）"},
      {"Missing", {u"gone.bin", FileKind::kMissing, 0, Errno(ENOENT)}, u"找不到文件“gone.bin”"},
      {"NotLookedAt",
       {u"/root/x", FileKind::kMissing, 0, Errno(EACCES)},
       u"无法读取“/root/x”：没有权限"},
      {"Unreadable",
       {u"secret.bin", FileKind::kRegular, 10, Errno(EACCES)},
       u"无法读取“secret.bin”：没有权限"},
      {"PathThroughAFile",
       {u"a.bin/b", FileKind::kMissing, 0, Errno(ENOTDIR)},
       u"无法读取“a.bin/b”：路径中有一部分不是文件夹"},
      {"LinkLoop",
       {u"loop", FileKind::kMissing, 0, Errno(ELOOP)},
       u"无法读取“loop”：符号链接的层数太多"},
      {"Directory", {u"/tmp", FileKind::kDirectory, 4096, {}}, u"“/tmp”是文件夹，不是文件"},
      {"Fifo", {u"pipe", FileKind::kFifo, 0, {}}, u"“pipe”是管道（FIFO），不能当作文件打开"},
      {"Device",
       {u"/dev/zero", FileKind::kDevice, 0, {}},
       u"“/dev/zero”是设备文件，不能当作文件打开"},
      {"Socket", {u"sock", FileKind::kSocket, 0, {}}, u"“sock”是套接字，不能当作文件打开"},
      {"Other", {u"odd", FileKind::kOther, 0, {}}, u"“odd”不是普通文件，不能打开"},
  };
  for (const RefusalRow& row : rows) {
    SCOPED_TRACE(row.name);
    // FileRefusal returns no value for a file that is read; value_or turns that into the row's
    // empty message.
    EXPECT_EQ(FileRefusal(row.facts).value_or(u""), row.message);
  }
}

TEST(FileMessages, ReadAndWriteFailuresAndSizesUnknownBeforehand) {
  EXPECT_EQ(ReadFailureMessage(u"a.bin", Errno(EIO)), u"无法读取“a.bin”：输入输出错误");
  EXPECT_EQ(WriteFailureMessage(u"out.bin", Errno(ENOSPC)), u"无法写入“out.bin”：磁盘已满");
  EXPECT_EQ(WriteFailureMessage(u"/ro/out.bin", Errno(EROFS)),
            u"无法写入“/ro/out.bin”：文件系统是只读的");
  // Without a size the sentence leaves out the byte count and names just the limit.
  EXPECT_EQ(TooLargeMessage(u"标准输入", std::nullopt),
            u"“标准输入”太大，上限是 67,108,864 字节（64 MiB；数据文本的每个字节要占三个字符）");
}

}  // namespace
}  // namespace analysis
