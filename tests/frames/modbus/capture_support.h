#pragma once

// What the Modbus tests share: a capture written out one entry a line, so
// that a failure shows every frame, and the values a frame carries as
// "address=value" the way the oracle prints them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frames/modbus/capture.h"
#include "frames/modbus/frame_content.h"
#include "tests/support/modbus_frames.h"

namespace modbus_test {

using frames::modbus::Capture;
using frames::modbus::Framing;
using support::Bytes;

Capture Split(const Bytes& bytes, std::optional<Framing> framing = std::nullopt,
              const std::vector<std::size_t>& lineStarts = {});

// "frame 0+8 request 1/3 valid pair 1", "skipped 8+3", "cut-off 11+5".
std::string Describe(const Capture& capture);

// The values that ValuesOf finds in a frame, "19=1 20=0" (registers as numbers,
// coils as 0 or 1), with relative numbers "+0=..." where the address is unknown.
std::string ValuesText(const Bytes& bytes, const Capture& capture, std::size_t entry);

Bytes Joined(const std::vector<Bytes>& frames);

}  // namespace modbus_test
