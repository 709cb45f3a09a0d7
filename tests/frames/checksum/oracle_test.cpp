// Our checksums against real implementations, each run once with a batch of
// cases: Debian's crcmod for random parameters, widths and lengths, Python's
// zlib.crc32 and zlib.adler32, cksum for CRC-32/CKSUM, objcopy's Intel HEX
// records for the two's-complement sum, and the Modbus RTU and ASCII frames
// that pymodbus builds, which must verify as CRC-16/MODBUS low byte first and
// as their LRC.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frames/checksum/algorithms.h"
#include "frames/checksum/sliced_crc.h"
#include "frames/checksum/trailing_checks.h"
#include "tests/support/command_output.h"

namespace frames::checksum {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Gives a test its own directory for the files it exchanges with a command. The destructor deletes
// the whole tree, so results must be read while the object is in scope.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "vexlor-checksum-XXXXXX").string();
    // mkdtemp replaces the X's in place and returns the same buffer, so the pattern has to be a
    // writable string.
    path_ = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// What the command printed; the test fails when it ends with a status other than 0.
std::string RunCommand(const std::string& command) {
  const support::CommandOutput run = support::RunCommand(command);
  // These are EXPECTs because an ASSERT cannot be used in a function that returns a value. The
  // caller therefore carries on after a failure and checks the number of results itself before
  // indexing them.
  EXPECT_TRUE(run.started) << "cannot run " << command;
  EXPECT_EQ(run.status, 0) << command;
  return run.output;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // The last line counts with or without its newline, and empty text gives no lines.
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::string Hex(const Bytes& bytes) {
  std::string text;
  // Two digits and the terminating zero.
  char pair[3];
  for (const std::uint8_t byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    text += pair;
  }
  return text;
}

Bytes FromHex(const std::string& text) {
  return support::BytesOfHex(text);
}

Bytes RandomBytes(std::size_t size, std::mt19937_64& random) {
  Bytes bytes(size);
  for (std::uint8_t& byte : bytes) {
    // Takes one draw per byte. The seeds are fixed, so cases repeat from run to run, but adding a
    // draw anywhere changes the cases after it.
    byte = static_cast<std::uint8_t>(random());
  }
  return bytes;
}

// The result is a position in Algorithms(), the numbering that ChecksumEngines::Compute and
// TrailingMatch::algorithm also use. Entries whose crc is null are passed over; the tests reach
// sums by casting their SumKind instead.
std::size_t IndexOf(std::string_view name) {
  const std::span<const Algorithm> algorithms = Algorithms();
  for (std::size_t index = 0; index < algorithms.size(); ++index) {
    if (algorithms[index].crc != nullptr && algorithms[index].crc->name == name) {
      return index;
    }
  }
  // The failure is already recorded here, so the 0 returned only lets the test run on.
  ADD_FAILURE() << "no algorithm " << name;
  return 0;
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  // The stream closes on return, so the bytes are in the file before a command is started on it.
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Asks only that the expected match is among those found; CheckFrame may report others for the
// same frame.
bool HasMatch(const Bytes& frame, std::size_t algorithm, int skipped, CheckForm form) {
  const std::atomic<bool> cancel{false};
  const FrameChecks checks = CheckFrame(frame, cancel);
  return std::any_of(checks.matches.begin(), checks.matches.end(), [&](const TrailingMatch& m) {
    return m.algorithm == algorithm && m.skipped == skipped && m.form == form;
  });
}

TEST(Oracles, PythonCrcmodZlibAndPymodbus) {
  ASSERT_STRNE(VEXLOR_DEBIAN_PYTHON, "") << "Debian's python3 is missing: run scripts/deps.sh test";
  TemporaryFolder folder;
  std::mt19937_64 random(31);
  struct CrcCase {
    CrcModel model;
    Bytes data;
  };
  std::vector<CrcCase> crcs;
  std::ofstream cases(folder.Path() / "cases");
  for (int index = 0; index < 200; ++index) {
    const int widths[] = {8, 16, 24, 32, 64};
    // The width follows index % 5 while the first 40 lengths run from 0 to 39, so each width meets
    // every remainder modulo 8 once: width 8 gets lengths 0, 5, 10 and so on to 35, with
    // remainders 0, 5, 2, 7, 4, 1, 6 and 3.
    const int width = widths[index % 5];
    const std::uint64_t mask = WidthMask(width);
    const bool reflected = (random() & 1) != 0;
    // One flag serves as both refin and refout because the case line has a single field for them.
    const CrcModel model{width,     random() & mask, random() & mask,
                         reflected, reflected,       random() & mask};
    // Lengths around the eight-byte steps, and longer.
    const std::size_t length = index < 40 ? static_cast<std::size_t>(index) : random() % 600;
    crcs.push_back({model, RandomBytes(length, random)});
    char fields[128];
    // The numbers are written in hexadecimal, the width too: 64 goes out as 40. Empty data leaves
    // the line ending after the last space.
    std::snprintf(fields, sizeof fields, "crc %x %llx %llx %d %llx ", width,
                  static_cast<unsigned long long>(model.poly),
                  static_cast<unsigned long long>(model.init), reflected ? 1 : 0,
                  static_cast<unsigned long long>(model.xorout));
    cases << fields << Hex(crcs.back().data) << "\n";
  }
  std::vector<Bytes> zlibs;
  for (int index = 0; index < 20; ++index) {
    // The first two inputs are 0 and 1 bytes long; the rest have random lengths below 70000.
    zlibs.push_back(
        RandomBytes(index < 2 ? static_cast<std::size_t>(index) : random() % 70000, random));
    cases << "zlib " << Hex(zlibs.back()) << "\n";
  }
  // Flushes the buffered cases; without it the script could read a file cut short.
  cases.close();
  RunCommand(std::string(VEXLOR_DEBIAN_PYTHON) + " " + VEXLOR_CHECKSUM_ORACLE + " '" +
             (folder.Path() / "cases").string() + "' '" + (folder.Path() / "results").string() +
             "'");
  std::ifstream resultsFile(folder.Path() / "results");
  const std::vector<std::string> results =
      Lines({std::istreambuf_iterator<char>(resultsFile), std::istreambuf_iterator<char>()});
  // Results are matched to cases by position: first the CRCs, then the zlib lines, then the Modbus
  // frames. Requiring more lines than the first two groups keeps the indexing below in range and
  // leaves at least one frame.
  ASSERT_GT(results.size(), crcs.size() + zlibs.size());

  for (std::size_t index = 0; index < crcs.size(); ++index) {
    const CrcModel& model = crcs[index].model;
    const std::uint64_t expected = std::stoull(results[index], nullptr, 16);
    EXPECT_EQ(SlicedCrc(model).Compute(crcs[index].data), expected)
        << "case " << index << ": width " << model.width << ", " << crcs[index].data.size()
        << " bytes";
  }
  const ChecksumEngines& engines = ChecksumEngines::Get();
  for (std::size_t index = 0; index < zlibs.size(); ++index) {
    std::istringstream line(results[crcs.size() + index]);
    std::string crc32;
    std::string adler32;
    // A zlib result line holds two hexadecimal numbers, the CRC-32 and then the Adler-32.
    line >> crc32 >> adler32;
    EXPECT_EQ(engines.Compute(IndexOf("CRC-32/ISO-HDLC"), zlibs[index]),
              WideValue(std::stoull(crc32, nullptr, 16)))
        << zlibs[index].size() << " bytes";
    EXPECT_EQ(engines.Compute(static_cast<std::size_t>(SumKind::kAdler32), zlibs[index]),
              WideValue(std::stoull(adler32, nullptr, 16)))
        << zlibs[index].size() << " bytes";
  }

  std::size_t rtu = 0;
  std::size_t ascii = 0;
  const std::size_t lrc = static_cast<std::size_t>(SumKind::kLrc);
  // Frame lines name their kind, so the two kinds may come in any order.
  for (std::size_t index = crcs.size() + zlibs.size(); index < results.size(); ++index) {
    const std::string& line = results[index];
    if (line.starts_with("rtu ")) {
      const Bytes frame = FromHex(line.substr(4));
      EXPECT_TRUE(HasMatch(frame, IndexOf("CRC-16/MODBUS"), 0, CheckForm::kLowFirst)) << line;
      ++rtu;
    } else if (line.starts_with("ascii ")) {
      // The frame's characters as bytes, and the bytes its pairs stand for.
      const Bytes characters = FromHex(line.substr(6));
      // The one skipped byte is the colon that opens the frame.
      EXPECT_TRUE(HasMatch(characters, lrc, 1, CheckForm::kAsciiHex)) << line;
      // Drops the colon in front and the two line-end characters behind, so ":010300000001FB" with
      // its line end becomes "010300000001FB".
      const std::string pairs(characters.begin() + 1, characters.end() - 2);
      // Once decoded, the frame starts at its first real byte, so nothing is skipped and the LRC
      // is a plain last byte.
      EXPECT_TRUE(HasMatch(FromHex(pairs), lrc, 0, CheckForm::kHighFirst)) << pairs;
      ++ascii;
    }
  }
  // The loop passes over lines it does not recognise, so without these counts a script that
  // printed no frames of one kind would go unnoticed.
  EXPECT_EQ(rtu, 13u);
  EXPECT_EQ(ascii, 13u);
}

// cksum's CRC covers the data and then its length, least significant byte
// first, in as few bytes as the length needs.
TEST(Oracles, CksumIsCrc32CksumOverTheDataAndItsLength) {
  ASSERT_STRNE(VEXLOR_CKSUM, "");
  TemporaryFolder folder;
  std::mt19937_64 random(32);
  std::vector<Bytes> files;
  std::string command = VEXLOR_CKSUM;
  for (const std::size_t length : {0u, 1u, 9u, 255u, 256u, 5000u, 70000u}) {
    files.push_back(RandomBytes(length, random));
    // Each file is named after its length, so the lengths in the list must differ or one file
    // would overwrite another.
    const fs::path path = folder.Path() / std::to_string(length);
    WriteFile(path, files.back());
    command += " '" + path.string() + "'";
  }
  const std::vector<std::string> lines = Lines(RunCommand(command));
  // cksum prints one line per file in argument order, which lets lines[index] be paired with
  // files[index].
  ASSERT_EQ(lines.size(), files.size());
  const std::size_t cksum = IndexOf("CRC-32/CKSUM");
  for (std::size_t index = 0; index < files.size(); ++index) {
    Bytes message = files[index];
    // Appends the low byte until nothing is left: 0 adds no bytes, 255 adds FF, 256 adds 00 01 and
    // 70000 (0x11170) adds 70 11 01.
    for (std::size_t length = message.size(); length != 0; length >>= 8) {
      message.push_back(static_cast<std::uint8_t>(length));
    }
    std::istringstream line(lines[index]);
    std::uint64_t expected = 0;
    // Only the first field is read, the CRC, which cksum prints in decimal.
    line >> expected;
    EXPECT_EQ(ChecksumEngines::Get().Compute(cksum, message), WideValue(expected))
        << files[index].size() << " bytes";
  }
}

// Every record of objcopy's Intel HEX ends in the two's complement of its
// bytes' sum, and verifies as that.
TEST(Oracles, ObjcopyIntelHexRecordsVerifyAsTheTwosComplementSum) {
  ASSERT_STRNE(VEXLOR_OBJCOPY, "");
  TemporaryFolder folder;
  std::mt19937_64 random(33);
  WriteFile(folder.Path() / "in.bin", RandomBytes(1000, random));
  RunCommand(std::string(VEXLOR_OBJCOPY) + " -I binary -O ihex '" +
             (folder.Path() / "in.bin").string() + "' '" + (folder.Path() / "out.hex").string() +
             "'");
  std::ifstream hex(folder.Path() / "out.hex");
  std::size_t records = 0;
  const auto negated = static_cast<std::size_t>(SumKind::kSum8Negated);
  for (std::string line; std::getline(hex, line);) {
    // Intel HEX lines may end in CR LF and getline removes only the LF; a CR left behind is not a
    // hex digit.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    ASSERT_TRUE(line.starts_with(":")) << line;
    const Bytes record = FromHex(line.substr(1));
    // The record keeps its length, address and type bytes, since the sum covers them too. In
    // ":00000001FF" the bytes before the check add up to 1, and its complement is FF.
    EXPECT_TRUE(HasMatch(record, negated, 0, CheckForm::kHighFirst)) << line;
    ++records;
  }
  // Guards against an empty or truncated file, for which the loop would pass without checking
  // much. At 16 data bytes a record, 1000 bytes need 63 data records, and the end record follows.
  EXPECT_GT(records, 60u);
}

}  // namespace
}  // namespace frames::checksum
