// The frames of a real implementation: pymodbus builds a request and its
// response for every function it knows, in its RTU, TCP and ASCII framers,
// and a pymodbus server and client exchange frames over socat's
// pseudo-terminals while socat records both directions. Each script runs
// once and prints a batch.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "frames/modbus/frame_content.h"
#include "tests/frames/modbus/capture_support.h"
#include "tests/support/command_output.h"

namespace modbus_test {
namespace {

using frames::modbus::Check;
using frames::modbus::Entry;
using frames::modbus::EntryKind;
using frames::modbus::Role;

// The error output is merged into the result, so a script's traceback shows up in the failure
// message. The EXPECTs do not stop the test: the caller gets whatever was printed and has to check
// its shape.
std::string RunScript(const std::string& script) {
  const std::string command =
      std::string(VEXLOR_PYTHON) + " " + VEXLOR_MODBUS_SCRIPTS + "/" + script + " 2>&1";
  const support::CommandOutput run = support::RunCommand(command);
  EXPECT_TRUE(run.started) << "cannot run " << command;
  EXPECT_EQ(run.status, 0) << command << "\n" << run.output;
  return run.output;
}

// std::getline gives no empty part after a closing separator: "a\nb\n" has two parts. Empty parts
// in the middle are kept, and an empty text has none.
std::vector<std::string> SplitText(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) {
    parts.push_back(part);
  }
  return parts;
}

Bytes FromHex(const std::string& hex) {
  return support::BytesOfHex(hex);
}

// The words are those the scripts print, as they are compared as text.
const char* RoleName(Role role) {
  switch (role) {
    case Role::kRequest:
      return "request";
    case Role::kResponse:
      return "response";
    case Role::kException:
      return "exception";
    case Role::kUnknown:
      break;
  }
  return "unknown";
}

// Any name other than "rtu" and "tcp" counts as ASCII.
Framing FramingNamed(const std::string& name) {
  return name == "rtu" ? Framing::kRtu : name == "tcp" ? Framing::kTcp : Framing::kAscii;
}

// role,unit,function,address,quantity,values as the oracle prints a frame.
std::string FrameLine(const Bytes& bytes, const Capture& capture, std::size_t index) {
  const Entry& entry = capture.entries[index];
  // The role goes along with the content because a request and a response of the same function lay
  // out their fields differently.
  const frames::modbus::Fields fields = frames::modbus::FieldsOf(
      frames::modbus::ContentOf(bytes, capture.framing, entry), entry.role);
  // A field that the frame does not have prints as "-", which keeps it apart from a field that is
  // 0.
  const auto shown = [](const std::optional<std::uint16_t>& value) {
    return value ? std::to_string(*value) : std::string("-");
  };
  return std::string(RoleName(entry.role)) + "," + std::to_string(entry.unit) + "," +
         std::to_string(entry.function) + "," + shown(fields.address) + "," +
         shown(fields.quantity) + "," + ValuesText(bytes, capture, index);
}

// A line of the script has four parts split by '|': a name, the framing, the bytes in hex, and the
// expected frames split by ';'. The framing is only compared, never given to Split.
TEST(Pymodbus, EveryFunctionsRequestAndResponseReadBack) {
  ASSERT_STRNE(VEXLOR_PYTHON, "") << "python3 is missing: scripts/deps.sh test installs it";
  const std::vector<std::string> lines = SplitText(RunScript("pymodbus_frames.py"), '\n');
  // A lower bound, so that a script that prints little or nothing cannot pass by leaving the loop
  // without work.
  ASSERT_GE(lines.size(), 90U);
  for (const std::string& line : lines) {
    const std::vector<std::string> parts = SplitText(line, '|');
    ASSERT_EQ(parts.size(), 4U) << line;
    SCOPED_TRACE(parts[0] + " framed as " + parts[1] + ": " + parts[2]);
    const Bytes bytes = FromHex(parts[2]);
    const Capture capture = Split(bytes);
    EXPECT_EQ(capture.framing, FramingNamed(parts[1]));
    const std::vector<std::string> expected = SplitText(parts[3], ';');
    ASSERT_EQ(capture.entries.size(), expected.size()) << Describe(capture);
    for (std::size_t index = 0; index < expected.size(); ++index) {
      const Entry& entry = capture.entries[index];
      EXPECT_EQ(FrameLine(bytes, capture, index), expected[index]);
      EXPECT_EQ(entry.check, capture.framing == Framing::kTcp ? Check::kNone : Check::kValid);
      // A line holds a request and its response: entry 0 must point to 1 and entry 1 to 0. The
      // formula holds for these two indexes only.
      EXPECT_EQ(entry.pair, 1 - index) << Describe(capture);
    }
  }
}

// What the script recorded: all the bytes as one capture, and the same frames one by one in their
// order, with what each is known to be.
struct Exchange {
  Bytes capture;
  struct Frame {
    Bytes bytes;
    std::string role;
    unsigned unit = 0;
    unsigned function = 0;
  };
  std::vector<Frame> frames;
};

// The socat exchange, run once for all the tests of it.
const Exchange& RecordedExchange() {
  // A function's static is built on the first call only, so the script runs once in a test process
  // and the reference stays valid for later tests.
  static const Exchange exchange = [] {
    Exchange recorded;
    for (const std::string& line : SplitText(RunScript("pymodbus_exchange.py"), '\n')) {
      // The first word names the kind of line: "capture" with hex bytes, or "frame" with hex
      // bytes, role, unit and function in decimal.
      const std::vector<std::string> words = SplitText(line, ' ');
      if (words.size() == 2 && words[0] == "capture") {
        recorded.capture = FromHex(words[1]);
      } else if (words.size() == 2 && words[0] == "record") {
        // socat's own text: the window's reading of it is tested with the window's logic.
      } else if (words.size() == 5 && words[0] == "frame") {
        recorded.frames.push_back({FromHex(words[1]), words[2],
                                   static_cast<unsigned>(std::stoul(words[3])),
                                   static_cast<unsigned>(std::stoul(words[4]))});
      } else {
        // A line of another shape, such as a Python warning merged in from the error output, fails
        // the test and shows itself.
        ADD_FAILURE() << "the exchange printed: " << line;
      }
    }
    return recorded;
  }();
  return exchange;
}

// The exchange with bytes put in after some frames, and one frame's CRC broken.
struct Variant {
  const char* name;
  std::vector<std::pair<std::size_t, Bytes>> noiseAfter;  // frame index, bytes
  std::optional<std::size_t> brokenFrame;
};

TEST(Pymodbus, ARecordedExchangeIsFoundPairedAndChecked) {
  ASSERT_STRNE(VEXLOR_PYTHON, "");
  const Exchange& exchange = RecordedExchange();
  ASSERT_GE(exchange.frames.size(), 40U);
  // The frames joined must be exactly the recorded capture, because the variants below are built
  // from the single frames and not from the capture.
  ASSERT_EQ(Joined([&] {
              std::vector<Bytes> frames;
              for (const Exchange::Frame& frame : exchange.frames) {
                frames.push_back(frame.bytes);
              }
              return frames;
            }()),
            exchange.capture);
  const Variant variants[] = {
      {"as recorded", {}, std::nullopt},
      {"noise between frames",
       {{2, {0xFF}}, {9, {0x00, 0x55, 0xAA}}, {20, {0x13, 0x37, 0x42}}},
       std::nullopt},
      {"one response's CRC broken", {}, 11},
      {"noise and a request's CRC broken", {{5, {0xFE, 0xED}}}, 16},
  };
  // Each variant builds its bytes and the expected text side by side, with `at` as the offset that
  // both have reached.
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.name);
    Bytes capture;
    std::string expected;
    std::size_t at = 0;
    for (std::size_t index = 0; index < exchange.frames.size(); ++index) {
      // A copy, so that breaking a CRC does not change the exchange that all variants share.
      Bytes frame = exchange.frames[index].bytes;
      // An empty optional equals no index, so a variant without a broken frame never gets here
      // with true.
      const bool broken = variant.brokenFrame == index;
      if (broken) {
        // Only the CRC's last byte changes. The frame keeps its length, so it must still be found
        // at its place and paired, with the check as the sole difference.
        frame.back() ^= 0x81;
      }
      capture.insert(capture.end(), frame.begin(), frame.end());
      // The pair is written as a number of frames, without counting noise; the split's own pairs
      // are brought to the same count further down.
      expected += "frame " + std::to_string(at) + "+" + std::to_string(frame.size()) + " " +
                  exchange.frames[index].role + " " + std::to_string(exchange.frames[index].unit) +
                  "/" + std::to_string(exchange.frames[index].function) +
                  (broken ? " wrong" : " valid") + " pair " +
                  std::to_string(exchange.frames[index].role == "request" ? index + 1 : index - 1);
      at += frame.size();
      for (const auto& [after, noise] : variant.noiseAfter) {
        if (after == index) {
          capture.insert(capture.end(), noise.begin(), noise.end());
          // The frame's line is still open here, so the newline comes first; the one after this
          // loop closes whichever line is last.
          expected += "\nskipped " + std::to_string(at) + "+" + std::to_string(noise.size());
          at += noise.size();
        }
      }
      expected += "\n";
    }
    // The pairs count entries, and skipped bytes are entries too.
    Capture split = Split(capture);
    // Replaces each pair by the number of frames before the paired entry. With noise after frame
    // 2, frame 3 is entry 4: of the four entries before it three are frames, so the pair becomes
    // 3.
    for (Entry& entry : split.entries) {
      if (entry.Paired()) {
        entry.pair = static_cast<std::uint32_t>(
            std::count_if(split.entries.begin(), split.entries.begin() + entry.pair,
                          [](const Entry& other) { return other.IsFrame(); }));
      }
    }
    EXPECT_EQ(split.framing, Framing::kRtu);
    EXPECT_EQ(Describe(split), expected);
  }
}

}  // namespace
}  // namespace modbus_test
