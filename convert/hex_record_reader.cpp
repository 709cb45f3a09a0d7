// Firmware images as records: Intel HEX and Motorola S-records. Each record's
// length and checksum are checked; the data records are placed by their
// address, and together they must cover one run of addresses without gaps
// or overlaps (an image with holes would need bytes that the file does not
// hold). The bytes start at the lowest address.

#include <algorithm>
#include <deque>
#include <numeric>
#include <vector>

#include "convert/dump_readers.h"
#include "convert/dump_scan.h"

namespace convert::dump {
namespace {

// Where one data record's bytes lie in the pool and in the address space.
struct Segment {
  // The base of an Intel HEX record is already added in. At 64 bits, address plus length cannot
  // wrap, even for a record that ends at the top of a 32-bit address space.
  std::uint64_t address;
  // Index in the pool of the record's first byte. Offsets grow in file order, whatever the
  // addresses do.
  std::size_t offset;
  std::size_t length;
  std::size_t at;  // the record's first character, for messages
};

// In pieces: a vector of a million records would copy them all as it grows,
// in one go, where no stop is asked.
using Segments = std::deque<Segment>;

std::u16string Address(std::uint64_t address) {
  return u"0x" + HexNumber(address, 4);
}

// The record's characters after its first `skip` (":" or "S1") as bytes.
void DecodeRecord(std::u16string_view text, Line line, std::size_t skip,
                  std::vector<std::uint8_t>& record, StopCheck& check) {
  // One buffer serves every record, so what the previous line left must go first.
  record.clear();
  // The callers have already matched the skipped characters, so start is at most line.end and the
  // subtractions below cannot wrap. A bare ":" or "S1" gives an empty record, which the callers
  // refuse by its size.
  const std::size_t start = line.begin + skip;
  const std::size_t bad =
      Seek(text, start, line.end, check, [](char16_t c) { return !IsHexDigit(c); });
  if (bad < line.end) {
    Fail(text, bad, Quoted(text[bad]) + u"不是十六进制数字");
  }
  if ((line.end - start) % 2 == 1) {
    Fail(text, line.end - 1, u"记录的十六进制数字个数是奇数");
  }
  // Used as a loop that takes the stop check along: the callback never reports a match, so it runs
  // for each pair. With 8 digits the indexes are 0 to 3.
  FirstWhere(0, (line.end - start) / 2, check, [&](std::size_t index) {
    const std::size_t at = start + 2 * index;
    record.push_back(
        static_cast<std::uint8_t>(HexDigitValue(text[at]) << 4 | HexDigitValue(text[at + 1])));
    return false;  // every pair
  });
}

// Sum of the first count bytes, cut to its low 8 bits. Both formats leave out the last byte, the
// checksum itself.
std::uint8_t SumOf(const std::vector<std::uint8_t>& record, std::size_t count) {
  return static_cast<std::uint8_t>(
      std::accumulate(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(count), 0U));
}

[[noreturn]] void FailChecksum(std::u16string_view text, Line line, std::uint8_t recorded,
                               std::uint8_t expected) {
  // The checksum is the last pair of digits, so the message points at its first digit.
  Fail(text, line.end - 2,
       u"校验和错误：记录中是 " + HexNumber(recorded, 2) + u"，算出的是 " + HexNumber(expected, 2));
}

// The pool's bytes in address order, refusing gaps and overlaps.
Bytes Assemble(std::u16string_view text, Bytes pool, Segments segments, StopCheck& check) {
  // True when the second segment starts exactly where the first ends: 16 bytes at 0x0100 are
  // followed by 0x0110.
  const auto follows = [](const Segment& before, const Segment& after) {
    return after.address == before.address + before.length;
  };
  // AddSegment fills pool and segments in step, so if each segment follows the one before it, the
  // pool already is the image. None or one segment needs no comparison.
  if (segments.size() < 2 || FirstWhere(1, segments.size(), check, [&](std::size_t index) {
                               return !follows(segments[index - 1], segments[index]);
                             }) == segments.size()) {
    return pool;  // written in address order, as tools write them
  }
  // Each comparison counts: a sort of millions of records is long work.
  std::stable_sort(segments.begin(), segments.end(), [&](const Segment& a, const Segment& b) {
    check.Count(1);
    return a.address < b.address;
  });
  // The pool holds the bytes in file order, so they are copied out segment by segment. Both
  // buffers exist until the return.
  Bytes bytes;
  bytes.reserve(pool.size());
  for (std::size_t index = 0; index < segments.size(); ++index) {
    const Segment& segment = segments[index];
    if (index > 0) {
      // Looking at one neighbour is enough: whatever came before has already proved to be one
      // unbroken run. Equal addresses also end up here as an overlap, and the stable sort makes
      // the later record in the file the one reported.
      const Segment& before = segments[index - 1];
      const std::uint64_t end = before.address + before.length;
      if (segment.address < end) {
        Fail(text, segment.at, u"地址 " + Address(segment.address) + u" 的数据与前面的数据重叠");
      }
      // If the previous segment ends at 0x0010 and this one starts at 0x0020, 16 bytes are
      // missing.
      if (segment.address > end) {
        Fail(text, segment.at,
             u"数据不连续：地址 " + Address(segment.address) + u" 之前缺少 " +
                 GroupedCount(segment.address - end) + u" 字节（前一段止于 " + Address(end) +
                 u"）");
      }
    }
    const auto from = pool.begin() + static_cast<std::ptrdiff_t>(segment.offset);
    bytes.insert(bytes.end(), from, from + static_cast<std::ptrdiff_t>(segment.length));
    check.Count(segment.length);
  }
  return bytes;
}

void AddSegment(ByteSink& sink, Segments& segments, std::uint64_t address, const std::uint8_t* data,
                std::size_t length, std::size_t at) {
  // A record without data leaves no segment, so it can neither open a gap nor overlap anything,
  // wherever its address lies.
  if (length == 0) {
    return;
  }
  // The sink's size is the segment's offset only before the bytes are pushed, so this must come
  // first.
  segments.push_back({address, sink.Size(), length, at});
  for (std::size_t index = 0; index < length; ++index) {
    sink.Push(data[index], at);
  }
}

}  // namespace

// Judges by the first filled line alone and checks neither length nor checksum; the readers do
// that. ":1" is enough for Intel HEX and "S11" for S-records. "S4" with a hex digit passes too,
// and ReadSRecords then refuses it with a precise message.
RecordFormat LooksLikeRecords(std::u16string_view text, StopCheck& check) {
  LineReader lines(text, check);
  Line line;
  if (!lines.NextFilled(line)) {
    return RecordFormat::kNone;
  }
  line = Trimmed(text, line, check);
  const std::u16string_view first = text.substr(line.begin, line.end - line.begin);
  if (first.size() >= 2 && first[0] == u':' && IsHexDigit(first[1])) {
    return RecordFormat::kIntelHex;
  }
  if (first.size() >= 3 && first[0] == u'S' && first[1] >= u'0' && first[1] <= u'9' &&
      IsHexDigit(first[2])) {
    return RecordFormat::kSRecord;
  }
  return RecordFormat::kNone;
}

// Each line is decoded, then checked for length and checksum, and only then acted on by type. Data
// goes to the pool in file order, and Assemble sorts it out at the end.
Bytes ReadIntelHex(std::u16string_view text, const DumpLimits& limits) {
  StopCheck check(limits.stop);
  ByteSink sink(text, limits.maxBytes, check, text.size() / 3);
  Segments segments;
  std::vector<std::uint8_t> record;
  // Added to the 16-bit address of each data record; stays in force until the next type 02 or 04
  // record replaces it.
  std::uint64_t base = 0;
  bool ended = false;
  LineReader lines(text, check);
  Line line;
  while (lines.NextFilled(line)) {
    line = Trimmed(text, line, check);
    if (ended) {
      Fail(text, line.begin, u"结束记录（类型 01）之后还有内容");
    }
    if (text[line.begin] != u':') {
      Fail(text, line.begin, Quoted(text[line.begin]) + u"不是记录的开头“:”");
    }
    DecodeRecord(text, line, 1, record, check);
    // Five bytes are the least: one of length, two of address, one of type, one of checksum. The
    // fixed indexes below rely on this.
    if (record.size() < 5) {
      Fail(text, line.begin, u"记录太短，至少要有长度、地址、类型和校验和");
    }
    const std::size_t length = record[0];
    if (record.size() != length + 5) {
      Fail(text, line.begin + 1,
           u"长度不符：记录的长度是 " + GroupedCount(length) + u" 字节，实有 " +
               GroupedCount(record.size() - 5) + u" 字节");
    }
    const auto sum = SumOf(record, record.size() - 1);
    // All bytes with the checksum must add up to 0 modulo 256. For ":00000001FF" the sum is 0x01,
    // and 0x01 + 0xFF = 0x100, whose low byte is 0.
    if (static_cast<std::uint8_t>(sum + record.back()) != 0) {
      // The cast matters when the sum is 0: 0x100 does not fit a byte and becomes 00.
      FailChecksum(text, line, record.back(), static_cast<std::uint8_t>(0x100 - sum));
    }
    const std::uint64_t offset = static_cast<std::uint64_t>(record[1]) << 8 | record[2];
    // The first two data bytes, high byte first. Only types 02 and 04 use the value, and they
    // insist on a length of 2.
    const std::uint64_t value = length >= 2 ? (record[4] << 8 | record[5]) : 0;
    // After ":" come two digits of length and four of address, so the type starts at the eighth
    // character.
    const std::size_t typeAt = line.begin + 7;
    switch (record[3]) {
      case 0x00:
        AddSegment(sink, segments, base + offset, record.data() + 4, length, line.begin);
        break;
      case 0x01:
        // Reading goes on, so that a filled line after the end record is refused rather than
        // ignored.
        ended = true;
        break;
      case 0x02:
      case 0x04:
        if (length != 2) {
          Fail(text, typeAt, u"扩展地址记录的长度应是 2 字节");
        }
        // Type 02 counts in units of 16 bytes, type 04 gives the upper 16 bits: 0x1000 becomes
        // 0x10000 in the first case, 0x0800 becomes 0x08000000 in the second.
        base = record[3] == 0x02 ? value << 4 : value << 16;
        break;
      case 0x03:
      case 0x05:
        break;  // where execution starts: not data
      default:
        Fail(text, typeAt, u"不认识记录类型 " + HexNumber(record[3], 2));
    }
  }
  return Assemble(text, sink.Take(), std::move(segments), check);
}

Bytes ReadSRecords(std::u16string_view text, const DumpLimits& limits) {
  StopCheck check(limits.stop);
  ByteSink sink(text, limits.maxBytes, check, text.size() / 3);
  Segments segments;
  std::vector<std::uint8_t> record;
  std::size_t dataRecords = 0;
  bool ended = false;
  LineReader lines(text, check);
  Line line;
  while (lines.NextFilled(line)) {
    line = Trimmed(text, line, check);
    if (ended) {
      Fail(text, line.begin, u"结束记录（S7、S8、S9）之后还有内容");
    }
    // The length is tested first, so that the type character is read only if the line has one.
    if (line.end - line.begin < 2 || text[line.begin] != u'S' || text[line.begin + 1] < u'0' ||
        text[line.begin + 1] > u'9') {
      Fail(text, line.begin, u"不是 S 记录：应以 S0 到 S9 开头");
    }
    const int type = text[line.begin + 1] - u'0';
    // The bytes of the address field of each record type; S4 is reserved.
    constexpr int kAddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};
    if (kAddressBytes[type] == 0) {
      Fail(text, line.begin, u"不认识记录类型 S4");
    }
    const auto addressBytes = static_cast<std::size_t>(kAddressBytes[type]);
    DecodeRecord(text, line, 2, record, check);
    // The length byte counts everything after itself, checksum included. "S9030000FC" decodes to
    // four bytes and records 3.
    if (record.empty() || record.size() != static_cast<std::size_t>(record[0]) + 1) {
      Fail(text, line.begin + 2,
           u"长度不符：记录的字节数是 " + GroupedCount(record.empty() ? 0 : record[0]) +
               u"，实有 " + GroupedCount(record.empty() ? 0 : record.size() - 1));
    }
    // Beyond the address there must be the length byte and the checksum; this also keeps
    // dataLength below from wrapping.
    if (record.size() < addressBytes + 2) {
      Fail(text, line.begin + 2, u"记录太短，放不下地址和校验和");
    }
    const auto sum = SumOf(record, record.size() - 1);
    // The checksum is the complement of the sum: in "S9030000FC" the sum is 0x03 and its
    // complement 0xFC.
    if (static_cast<std::uint8_t>(~sum) != record.back()) {
      FailChecksum(text, line, record.back(), static_cast<std::uint8_t>(~sum));
    }
    // High byte first. In S5 and S6 records the same field holds a record count instead of an
    // address.
    std::uint64_t address = 0;
    for (std::size_t index = 1; index <= addressBytes; ++index) {
      address = address << 8 | record[index];
    }
    const std::size_t dataLength = record.size() - addressBytes - 2;
    switch (type) {
      case 1:
      case 2:
      case 3:
        // Counted here and not taken from the segments, as a data record without bytes adds no
        // segment but still counts.
        ++dataRecords;
        AddSegment(sink, segments, address, record.data() + 1 + addressBytes, dataLength,
                   line.begin);
        break;
      case 5:
      case 6:
        // Compared with the data records read so far, so records after this one are not part of
        // the count.
        if (address != dataRecords) {
          Fail(text, line.begin,
               u"记录数不符：S" + std::u16string(1, static_cast<char16_t>(u'0' + type)) +
                   u" 记下 " + GroupedCount(address) + u" 条，实有 " + GroupedCount(dataRecords) +
                   u" 条数据记录");
        }
        break;
      case 7:
      case 8:
      case 9:
        ended = true;
        break;
      default:
        break;  // S0: the header, not data
    }
  }
  return Assemble(text, sink.Take(), std::move(segments), check);
}

}  // namespace convert::dump
