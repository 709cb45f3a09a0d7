#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cstddef>
#include <functional>

namespace app {

// The calls of bytes in and out whose timing a test needs to hold or see:
// the system calls (a read that blocks as on a hung file system, a flush as
// slow as a slow disk's, a rename held at the point of no return), the
// question that a conversion asks every so much work, whether to stop, and
// the end of a job's work, which comes after a 取消 or a close. The window
// uses the system's own, and nothing for the other two, unless a test
// replaces them.
struct FileCalls {
  std::function<ssize_t(int descriptor, void* buffer, std::size_t count)> read = ::read;
  std::function<int(int descriptor)> flush = ::fsync;
  std::function<int(const char* from, const char* to)> rename = ::rename;
  // Before the answer, which is whether the job was cancelled.
  std::function<void()> stopAsked = [] {};
  // On the worker's thread, also when the job has gone.
  std::function<void()> workEnded = [] {};
};

}  // namespace app
