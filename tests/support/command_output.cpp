/*
 * Runs a shell command and gathers its output and exit status, and turns hex text into bytes; the
 * two functions share no state.
 */
#include "tests/support/command_output.h"

#include <cstdio>

namespace support {

CommandOutput RunCommand(const std::string& command) {
  CommandOutput result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    // If the pipe cannot be opened, `started` stays false and the status -1.
    return result;
  }
  result.started = true;
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    result.output.append(buffer, count);
  }
  result.status = pclose(pipe);
  return result;
}

std::vector<std::uint8_t> BytesOfHex(std::string_view hex) {
  const auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::vector<std::uint8_t> bytes;
  // A last digit without a partner is dropped: "0a1" gives 0A alone.
  for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
    bytes.push_back(static_cast<std::uint8_t>(digit(hex[at]) << 4 | digit(hex[at + 1])));
  }
  return bytes;
}

}  // namespace support
