#pragma once

// How 保存字节 writes a file: which file, by which road, what it asks first,
// or why it refuses. The old file stays intact unless the new one is whole:
// the bytes go to a new file beside it, which then takes its place; only
// where that would change what the old file is (the other names of a file
// with several hard links, its owner, or a folder where no new file can be
// made) is the file itself rewritten, its space reserved first.

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "analysis/file_check.h"

namespace analysis {

// What the window learns of the place a save goes to, without opening it.
struct SaveFacts {
  std::u16string name;  // the chosen name, as messages show it
  // The chosen name is a symbolic link, which the save writes through to
  // `destination` (shown); the link itself stays.
  bool link = false;
  std::u16string destination;
  FileKind kind = FileKind::kMissing;  // of the destination
  std::error_code error;               // why it could not be looked at, if so
  // Of an existing regular file:
  bool readOnly = false;        // its mode does not let the saver write it
  bool writable = false;        // the saver may write it all the same (root may)
  bool ownerKeepable = true;    // a new file can be given its owner and group
  std::u16string otherOwner;    // its owner's name when that is not the saver
  std::uint64_t hardLinks = 1;  // its names
  bool folderWritable = true;   // a new file can be made in its folder
};

enum class SaveMethod {
  kReplace,  // a new file written whole beside it, then renamed into its place
  kInPlace,  // the file itself rewritten, its space reserved first
};

struct SavePlan {
  std::optional<std::u16string> refusal;
  // What the user is asked before anything is written; none for a new file.
  std::optional<std::u16string> question;
  SaveMethod method = SaveMethod::kReplace;
};

SavePlan PlanSave(const SaveFacts& facts);

}  // namespace analysis
