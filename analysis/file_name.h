#pragma once

// File names as the system holds them: bytes, which need not be UTF-8 (names
// unpacked from archives made on other systems often are not). Every call
// of the system gets the bytes as they came; only what the window shows is
// decoded.

#include <string>
#include <string_view>

namespace analysis {

using FilePath = std::string;

// How the window shows a name: UTF-8, each byte outside a well-formed
// sequence as its escape ("caf\xE9.bin").
std::u16string ShownName(std::string_view path);

// The last part of a path: "a/b.bin" gives "b.bin".
std::string_view BaseName(std::string_view path);

// The folder that holds the file a path names: "a/b.bin" gives "a", "b.bin"
// gives ".", "/b.bin" gives "/".
FilePath FolderOf(std::string_view path);

// Where a symbolic link at `link` that holds `target` leads: a relative
// target counts from the link's folder.
FilePath LinkDestination(std::string_view link, std::string_view target);

}  // namespace analysis
