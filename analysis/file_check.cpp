/*
 * Decides from facts already gathered whether a file may be read, and words the refusals and
 * failures shown to the user. It does no file access itself. FileRefusal picks a message by error,
 * kind and size; the read and write messages share Reason, which turns a system error into words.
 */
#include "analysis/file_check.h"

#include <cerrno>

#include "convert/conversion_error.h"
#include "convert/dump_text.h"

namespace analysis {
namespace {

std::u16string Quoted(std::u16string_view name) {
  return u"“" + std::u16string(name) + u"”";
}

// The reasons a user meets, in words; the rest by their system text.
std::u16string Reason(std::error_code error) {
  // Only the number is compared, so the error must carry an errno value, as those of the system
  // category do on Linux.
  switch (error.value()) {
    case EACCES:
    case EPERM:
      return u"没有权限";
    case ENOENT:
      return u"文件不存在";
    case EISDIR:
      return u"这是一个文件夹";
    case ENOTDIR:
      return u"路径中有一部分不是文件夹";
    case ENAMETOOLONG:
      return u"路径太长";
    case ELOOP:
      return u"符号链接的层数太多";
    case ENOSPC:
      return u"磁盘已满";
    case EDQUOT:
      return u"超出磁盘配额";
    case EROFS:
      return u"文件系统是只读的";
    case EIO:
      return u"输入输出错误";
    case EFBIG:
      return u"文件超出了允许的大小";
    default: {
      // The system's own words, in the locale's UTF-8 (Chinese under zh_CN).
      return u"系统错误 " + convert::GroupedCount(static_cast<std::uint64_t>(error.value())) +
             u"（" + convert::FromUtf8(error.message()) + u"）";
    }
  }
}

}  // namespace

std::optional<std::u16string> FileRefusal(const FileFacts& facts) {
  const std::u16string name = Quoted(facts.name);
  // An error outranks the kind and size. A missing file is left to the switch, which has a plainer
  // message for it.
  if (facts.error && facts.kind != FileKind::kMissing) {
    return ReadFailureMessage(facts.name, facts.error);
  }
  switch (facts.kind) {
    case FileKind::kMissing:
      // A file may count as missing for another reason than ENOENT, such as a folder on its path
      // that may not be entered; that reason is then named.
      if (facts.error && facts.error.value() != ENOENT) {
        return ReadFailureMessage(facts.name, facts.error);
      }
      return u"找不到文件" + name;
    case FileKind::kRegular:
      // The limit itself is allowed: 67108864 bytes pass, 67108865 are refused.
      if (facts.size > kMaxDataBytes) {
        return TooLargeMessage(facts.name, facts.size);
      }
      return std::nullopt;
    case FileKind::kDirectory:
      return name + u"是文件夹，不是文件";
    case FileKind::kFifo:
      return name + u"是管道（FIFO），不能当作文件打开";
    case FileKind::kDevice:
      return name + u"是设备文件，不能当作文件打开";
    case FileKind::kSocket:
      return name + u"是套接字，不能当作文件打开";
    // Leaves the switch for the general refusal below, which also catches a value outside the
    // enumeration.
    case FileKind::kOther:
      break;
  }
  return name + u"不是普通文件，不能打开";
}

std::u16string ReadFailureMessage(std::u16string_view name, std::error_code error) {
  return u"无法读取" + Quoted(name) + u"：" + Reason(error);
}

std::u16string TooLargeMessage(std::u16string_view name, std::optional<std::uint64_t> size) {
  std::u16string message = Quoted(name) + u"太大";
  // Without a known size, the message goes straight from the name to the limit.
  if (size) {
    message += u"：有 " + convert::GroupedCount(*size) + u" 字节";
  }
  message += u"，上限是 " + convert::GroupedCount(kMaxDataBytes) +
             u" 字节（64 MiB；数据文本的每个字节要占三个字符）";
  return message;
}

std::u16string WriteFailureMessage(std::u16string_view name, std::error_code error) {
  // A file being made is missing by nature: what is missing is its folder.
  const std::u16string reason = error.value() == ENOENT ? u"它所在的文件夹不存在" : Reason(error);
  return u"无法写入" + Quoted(name) + u"：" + reason;
}

}  // namespace analysis
