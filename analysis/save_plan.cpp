/*
 * Decides from facts gathered beforehand whether a save is refused, what the user is asked first,
 * and whether the file is replaced or rewritten in place. PlanSave touches no file itself. It
 * tests the lookup error, then the kind, then a missing destination, so the method and the replace
 * question are settled only for an existing regular file.
 */
#include "analysis/save_plan.h"

#include <cerrno>

#include "convert/dump_text.h"

namespace analysis {
namespace {

std::u16string Quoted(std::u16string_view name) {
  return u"“" + std::u16string(name) + u"”";
}

// A special file is no place for bytes, as it is none to read them from:
// writing a device acts on hardware, a FIFO waits for a reader.
std::optional<std::u16string> KindRefusal(FileKind kind) {
  switch (kind) {
    case FileKind::kMissing:
    case FileKind::kRegular:
      return std::nullopt;
    case FileKind::kDirectory:
      return u"是文件夹，不能保存到这里";
    case FileKind::kFifo:
      return u"是管道（FIFO），不能保存到这里";
    case FileKind::kDevice:
      return u"是设备文件，不能保存到这里";
    case FileKind::kSocket:
      return u"是套接字，不能保存到这里";
    case FileKind::kOther:
      break;
  }
  return u"不是普通文件，不能保存到这里";
}

// Why a new file in its place would not be the same file, if so.
std::optional<std::u16string> WhyInPlace(const SaveFacts& facts) {
  // Only the first reason that applies is returned: a file with 3 hard links in an unwritable
  // folder reports just the links.
  if (facts.hardLinks > 1) {
    return u"它有 " + convert::GroupedCount(facts.hardLinks) + u" 个硬链接";
  }
  if (!facts.ownerKeepable) {
    return u"新文件不能保留它的所有者";
  }
  if (!facts.folderWritable) {
    return u"它所在的文件夹不能写入";
  }
  return std::nullopt;
}

std::u16string ReplaceQuestion(const SaveFacts& facts) {
  std::u16string question = facts.link ? Quoted(facts.name) + u"是指向" +
                                             Quoted(facts.destination) + u"的符号链接：保存会改写" +
                                             Quoted(facts.destination) + u"，链接不变。"
                                       : Quoted(facts.name) + u"已经存在。";
  if (facts.readOnly) {
    question += u"它是只读文件，替换后仍是只读的。";
  }
  if (!facts.otherOwner.empty()) {
    question += u"它属于用户" + Quoted(facts.otherOwner) + u"，替换后仍属于该用户。";
  }
  if (facts.hardLinks > 1) {
    question += u"它共有 " + convert::GroupedCount(facts.hardLinks) +
                u" 个名字（硬链接），每个名字都会得到新的内容。";
  }
  return question + u"要替换它吗？";
}

}  // namespace

SavePlan PlanSave(const SaveFacts& facts) {
  SavePlan plan;
  const std::u16string& shown = facts.link ? facts.destination : facts.name;
  // Must come before the kind is used: `kind` defaults to kMissing, so a failed lookup could
  // otherwise pass for a new file.
  if (facts.error) {
    plan.refusal = WriteFailureMessage(facts.name, facts.error);
    return plan;
  }
  if (const std::optional<std::u16string> refusal = KindRefusal(facts.kind)) {
    plan.refusal = facts.link
                       ? Quoted(facts.name) + u"指向的" + Quoted(facts.destination) + *refusal
                       : Quoted(facts.name) + *refusal;
    return plan;
  }
  if (facts.kind == FileKind::kMissing) {
    // A plain new name needs no question, but a link to nothing would create a file under another
    // name, so that is asked.
    if (facts.link) {
      plan.question = Quoted(facts.name) + u"是指向" + Quoted(facts.destination) +
                      u"的符号链接，而" + Quoted(facts.destination) + u"不存在。要新建" +
                      Quoted(facts.destination) + u"吗？";
    }
    return plan;
  }
  if (const std::optional<std::u16string> why = WhyInPlace(facts)) {
    // Only rewriting in place needs write access to the file itself. A read-only file with one
    // name, a keepable owner and a writable folder skips this block and stays kReplace.
    if (!facts.writable) {
      plan.refusal = WriteFailureMessage(shown, std::error_code(EACCES, std::generic_category())) +
                     u"（" + *why + u"，只能改写文件本身）";
      return plan;
    }
    plan.method = SaveMethod::kInPlace;
  }
  plan.question = ReplaceQuestion(facts);
  return plan;
}

}  // namespace analysis
