#pragma once

// What a program that a test runs as its oracle printed, and how it ended.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace support {

struct CommandOutput {
  bool started = false;
  int status = -1;  // as pclose gives it: 0 for a program that ended with 0
  std::string output;
};

// Runs `command` through the shell and reads its standard output to the end.
CommandOutput RunCommand(const std::string& command);

// "0a1b" as the bytes 0A 1B, as the oracles print them.
std::vector<std::uint8_t> BytesOfHex(std::string_view hex);

}  // namespace support
