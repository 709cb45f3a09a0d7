#pragma once

// Dumps written the way the tools write them, built straight from the bytes
// (and checked against the tools themselves in dump_tools_test.cpp), for the
// tests and the dump fuzz target to damage and read back. Each dump is a
// list of lines, so that a test can drop or change one of a known kind.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace support {

using DumpByteList = std::vector<std::uint8_t>;

struct DumpLine {
  enum class Kind { kData, kStar, kEnd, kOther };
  std::u16string text;
  Kind kind = Kind::kData;
  std::size_t offsetAt = 0;  // where the offset or address is in the text
  std::size_t offsetDigits = 0;
};

struct WrittenDump {
  std::vector<DumpLine> lines;
  // Whether a reader could tell that the last data line was cut short: the
  // form ends in an offset of the end or shows a printable column.
  bool endShows = true;

  // The lines joined by `lineBreak`, each followed by one.
  std::u16string Text(std::u16string_view lineBreak = u"\n") const;
};

struct XxdOptions {
  std::size_t columns = 16;   // -c
  std::size_t group = 2;      // -g (bytes)
  bool littleEndian = false;  // -e
  bool bits = false;          // -b
  bool decimal = false;       // -d
  bool autoskip = false;      // -a
  std::uint64_t start = 0;    // -o
};
WrittenDump WriteXxd(const DumpByteList& bytes, const XxdOptions& options);

// hexdump -C, or with `words` hexdump's 16-bit words (-x when `wide`).
struct HexdumpOptions {
  bool words = false;
  bool wide = false;
  bool bigEndian = false;
  bool squeeze = true;      // without -v
  std::uint64_t start = 0;  // -s, the offset of the first byte
};
WrittenDump WriteHexdump(const DumpByteList& bytes, const HexdumpOptions& options);

struct OdOptions {
  char radix = 'o';        // -A o, d, x, n
  std::size_t size = 1;    // -t x1, x2, x4, x8
  bool printable = false;  // z
  bool bigEndian = false;
  bool squeeze = true;
  std::size_t width = 16;   // -w
  std::uint64_t start = 0;  // -j, the offset of the first byte
};
WrittenDump WriteOd(const DumpByteList& bytes, const OdOptions& options);

struct GdbOptions {
  char format = 'x';     // x, u, d
  std::size_t size = 1;  // b, h, w, g
  std::uint64_t address = 0x4010;
  std::u16string symbol;  // "<symbol+offset>" when not empty
  bool bigEndian = false;
  bool command = false;  // the "(gdb) x/…" line before
};
// Only whole values: bytes.size() / size of them.
WrittenDump WriteGdb(const DumpByteList& bytes, const GdbOptions& options);

// tcpdump -xx (or -XX with `ascii`) of the packets, each with a line of its own.
WrittenDump WriteTcpdump(const std::vector<DumpByteList>& packets, bool ascii);

// objdump -s of one section at the address.
WrittenDump WriteObjdump(const DumpByteList& bytes, std::uint64_t address);

// base64 in lines of `width` characters (0: one line).
WrittenDump WriteBase64(const DumpByteList& bytes, std::size_t width);

}  // namespace support
