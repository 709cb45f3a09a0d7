#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cstddef>
#include <functional>

namespace app {

// The system calls of bytes in and out whose timing a test needs to hold:
// a read that blocks as on a hung file system, a flush as slow as a slow
// disk's, a rename held at the point of no return. The window uses the
// system's own unless a test replaces them.
struct FileCalls {
  std::function<ssize_t(int descriptor, void* buffer, std::size_t count)> read = ::read;
  std::function<int(int descriptor)> flush = ::fsync;
  std::function<int(const char* from, const char* to)> rename = ::rename;
};

}  // namespace app
