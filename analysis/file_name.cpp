/*
 * Splits and joins paths purely as bytes, without asking the file system.
 */
#include "analysis/file_name.h"

#include "convert/conversion_error.h"

namespace analysis {

std::u16string ShownName(std::string_view path) {
  return convert::FromUtf8(path, convert::BadUtf8::kEscape);
}

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // A path that ends in a slash gives an empty name.
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

FilePath FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    return ".";
  }
  return slash == 0 ? FilePath("/") : FilePath(path.substr(0, slash));
}

FilePath LinkDestination(std::string_view link, std::string_view target) {
  if (target.starts_with('/')) {
    return FilePath(target);
  }
  FilePath folder = FolderOf(link);
  // Only the root comes with its slash: link "/a" to "b" gives "/b", "d/a" gives "d/b".
  if (!folder.ends_with('/')) {
    folder += '/';
  }
  return folder + FilePath(target);
}

}  // namespace analysis
