/*
 * Turns bytes into the text that xxd, hexdump, od, gdb, tcpdump, objdump and base64 print, as a
 * list of tagged lines. The writers step through the bytes one output line at a time, build the
 * offset and value columns with the small formatters at the top, and record where the offset
 * digits stand in the text. hexdump and od share the Lines loop, which squeezes repeated lines;
 * xxd has a loop of its own because it skips only zero lines. No state is kept between calls.
 */
#include "tests/support/dump_writers.h"

#include <algorithm>

namespace support {
namespace {

using Kind = DumpLine::Kind;

// Digits are found lowest first and inserted at the front. The loop body runs once even for 0, so
// 0 gives "0" and not an empty text. `digits` is a minimum: 10 in radix 16 with 4 digits is
// "000a", but a longer number keeps all its digits. The radix must be from 2 to 16, the length of
// the digit table.
std::u16string Number(std::uint64_t value, int radix, std::size_t digits) {
  std::u16string text;
  do {
    text.insert(text.begin(), u"0123456789abcdef"[value % static_cast<std::uint64_t>(radix)]);
    value /= static_cast<std::uint64_t>(radix);
  } while (value != 0);
  if (text.size() < digits) {
    text.insert(0, digits - text.size(), u'0');
  }
  return text;
}

std::u16string Hex(std::uint64_t value, std::size_t digits) {
  return Number(value, 16, digits);
}

std::u16string Ascii(const std::string& text) {
  return {text.begin(), text.end()};
}

// `first` is the lowest byte shown as itself. By default a blank stays a blank; WriteTcpdump
// passes '!' so that a blank becomes a dot too.
char16_t Shown(std::uint8_t byte, char16_t first = u' ') {
  return byte >= first && byte < 0x7F ? static_cast<char16_t>(byte) : u'.';
}

std::u16string Column(const std::uint8_t* bytes, std::size_t count, char16_t first = u' ') {
  std::u16string column;
  for (std::size_t index = 0; index < count; ++index) {
    column.push_back(Shown(bytes[index], first));
  }
  return column;
}

// The word of `size` bytes from bytes[at], bytes past `end` taken as 0.
std::uint64_t Word(const DumpByteList& bytes, std::size_t at, std::size_t end, std::size_t size,
                   bool bigEndian) {
  std::uint64_t value = 0;
  for (std::size_t index = 0; index < size; ++index) {
    // Picks the most significant byte first in both orders: for size 4 at 8, big endian takes
    // bytes 8, 9, 10, 11 and little endian 11, 10, 9, 8.
    const std::size_t byte = bigEndian ? at + index : at + size - 1 - index;
    // A word cut short is filled with zeros at its missing places: a lone 41 read as two bytes is
    // 0041 in little endian and 4100 in big endian.
    value = value << 8 | (byte < end ? bytes[byte] : 0);
  }
  return value;
}

DumpLine Data(std::u16string text, std::size_t offsetAt, std::size_t offsetDigits) {
  return {std::move(text), Kind::kData, offsetAt, offsetDigits};
}

bool AllZero(const std::uint8_t* bytes, std::size_t count) {
  return std::all_of(bytes, bytes + count, [](std::uint8_t b) { return b == 0; });
}

// The lines of `perLine` bytes each; with `squeeze`, a line the same as the
// one before becomes one "*" (hexdump, od).
template <typename WriteLine>
void Lines(WrittenDump& dump, const DumpByteList& bytes, std::size_t perLine, bool squeeze,
           WriteLine write) {
  bool starred = false;
  for (std::size_t at = 0; at < bytes.size(); at += perLine) {
    const std::size_t count = std::min(perLine, bytes.size() - at);
    // A short last line is not squeezed, even if it matches the start of the line before.
    // Comparing with the preceding bytes, not with the last line written, is enough, since all
    // lines of a run are equal.
    if (squeeze && at > 0 && count == perLine &&
        std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at - perLine),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at))) {
      if (!starred) {
        dump.lines.push_back({u"*", Kind::kStar});
        starred = true;
      }
      continue;
    }
    starred = false;
    dump.lines.push_back(write(at, count));
  }
}

}  // namespace

std::u16string WrittenDump::Text(std::u16string_view lineBreak) const {
  std::u16string text;
  for (const DumpLine& line : lines) {
    text += line.text;
    text += lineBreak;
  }
  return text;
}

WrittenDump WriteXxd(const DumpByteList& bytes, const XxdOptions& options) {
  WrittenDump dump;
  const std::size_t columns = options.columns;
  // Group 0 means one undivided group as wide as the line. `columns` itself must not be 0, or the
  // loop below would not advance.
  const std::size_t group = options.group == 0 ? columns : options.group;
  const std::size_t digits = options.bits ? 8 : 2;
  bool previousZero = false;
  bool starred = false;
  for (std::size_t at = 0; at < bytes.size(); at += columns) {
    const std::size_t count = std::min(columns, bytes.size() - at);
    const bool zero = AllZero(bytes.data() + at, count);
    const bool last = at + count == bytes.size();
    // The first zero line of a run is written, the following ones share one star, and the last
    // line of the dump is written even when it is zero. 64 zero bytes in 16 columns give the line
    // at 0, a star for 16 and 32, and the line at 48.
    if (options.autoskip && zero && previousZero && !last) {
      if (!starred) {
        dump.lines.push_back({u"*", Kind::kStar});
        starred = true;
      }
      continue;
    }
    previousZero = zero;
    starred = false;
    std::u16string line = Number(options.start + at, options.decimal ? 10 : 16, 8) + u":";
    for (std::size_t first = 0; first < columns; first += group) {
      line += u' ';
      // The last group is narrower when `group` does not divide `columns`: 10 columns in groups of
      // 4 give 4, 4 and 2.
      const std::size_t size = std::min(group, columns - first);
      const std::size_t present = first < count ? std::min(size, count - first) : 0;
      // Little-endian groups are written from their last byte back, so the blanks for missing
      // bytes go in front: 01 02 in a group of 4 becomes four blanks and 0201. In the other order
      // the blanks go behind. Either way the printable column stays aligned.
      if (options.littleEndian) {
        line.append(digits * (size - present), u' ');
      }
      for (std::size_t k = 0; k < present; ++k) {
        const std::uint8_t byte = bytes[at + first + (options.littleEndian ? present - 1 - k : k)];
        line += options.bits ? Number(byte, 2, 8) : Hex(byte, 2);
      }
      if (!options.littleEndian) {
        line.append(digits * (size - present), u' ');
      }
    }
    line += u"  " + Column(bytes.data() + at, count);
    dump.lines.push_back(Data(std::move(line), 0, 8));
  }
  return dump;
}

WrittenDump WriteHexdump(const DumpByteList& bytes, const HexdumpOptions& options) {
  WrittenDump dump;
  const std::size_t offsetDigits = options.words ? 7 : 8;
  Lines(dump, bytes, 16, options.squeeze, [&](std::size_t at, std::size_t count) {
    std::u16string line = Hex(options.start + at, offsetDigits);
    if (options.words) {
      const std::u16string_view gap = options.wide ? u"    " : u" ";
      for (std::size_t word = 0; word < 16; word += 2) {
        if (word < count) {
          line += gap;
          line += Hex(Word(bytes, at + word, at + count, 2, options.bigEndian), 4);
        } else {
          // A missing word leaves as many blanks as a written one takes, so short lines are padded
          // to full width.
          line.append(gap.size() + 4, u' ');
        }
      }
      return Data(std::move(line), 0, offsetDigits);
    }
    line += u"  ";
    for (std::size_t index = 0; index < 16; ++index) {
      if (index == 8) {
        line += u' ';
      }
      line += index < count ? Hex(bytes[at + index], 2) + u" " : std::u16string(u"   ");
    }
    line += u" |" + Column(bytes.data() + at, count) + u"|";
    return Data(std::move(line), 0, offsetDigits);
  });
  // The closing offset is one past the last byte: 20 bytes from start 0 end in 00000014.
  dump.lines.push_back(
      {Hex(options.start + bytes.size(), offsetDigits), Kind::kEnd, 0, offsetDigits});
  return dump;
}

WrittenDump WriteOd(const DumpByteList& bytes, const OdOptions& options) {
  WrittenDump dump;
  const int radix = options.radix == 'd' ? 10 : options.radix == 'x' ? 16 : 8;
  const std::size_t offsetDigits = options.radix == 'n' ? 0 : options.radix == 'x' ? 6 : 7;
  const auto offset = [&](std::uint64_t value) {
    // Number writes at least one digit even when asked for 0, so radix 'n' needs this separate
    // empty text.
    return offsetDigits == 0 ? std::u16string() : Number(value, radix, offsetDigits);
  };
  // Without offsets there is no closing line, and only the printable column can show where the
  // data stops.
  dump.endShows = options.radix != 'n' || options.printable;
  Lines(dump, bytes, options.width, options.squeeze, [&](std::size_t at, std::size_t count) {
    std::u16string line = offset(options.start + at);
    // `size` and `width` must both be above 0, or this loop or the one in Lines would not advance.
    for (std::size_t word = 0; word < options.width; word += options.size) {
      if (word < count) {
        line += u' ';
        line += Hex(Word(bytes, at + word, at + count, options.size, options.bigEndian),
                    2 * options.size);
      } else if (options.printable) {
        // Blanks for missing words matter only when a printable column follows; otherwise the line
        // just ends early.
        line.append(2 * options.size + 1, u' ');
      }
    }
    if (options.printable) {
      line += u"  >" + Column(bytes.data() + at, count) + u"<";
    }
    return Data(std::move(line), 0, offsetDigits);
  });
  if (options.radix != 'n') {
    dump.lines.push_back({offset(options.start + bytes.size()), Kind::kEnd, 0, offsetDigits});
  }
  return dump;
}

WrittenDump WriteGdb(const DumpByteList& bytes, const GdbOptions& options) {
  WrittenDump dump;
  dump.endShows = false;
  const std::size_t size = options.size;
  // Gives 8 values a line for sizes 1 and 2, 4 for size 4 and 2 for size 8, so that lines of the
  // larger sizes hold 16 bytes.
  const std::size_t perLine = size >= 4 ? 8 / size * 2 : 8;
  const std::size_t values = bytes.size() / size;
  if (options.command) {
    const char16_t letter = size == 1 ? u'b' : size == 2 ? u'h' : size == 4 ? u'w' : u'g';
    dump.lines.push_back({u"(gdb) x/" + Number(values, 10, 1) +
                              static_cast<char16_t>(options.format) + letter + u" 0x" +
                              Hex(options.address, 1),
                          Kind::kOther});
  }
  for (std::size_t first = 0; first < values; first += perLine) {
    const std::uint64_t address = options.address + first * size;
    std::u16string line = u"0x" + Hex(address, 1);
    if (!options.symbol.empty()) {
      line += u" <" + options.symbol;
      // The first line shows the bare symbol; later ones add the distance in decimal bytes, such
      // as <name+16>.
      if (first > 0) {
        line += u"+" + Number(first * size, 10, 1);
      }
      line += u">";
    }
    line += u":";
    for (std::size_t index = first; index < std::min(values, first + perLine); ++index) {
      const std::uint64_t word = Word(bytes, index * size, bytes.size(), size, options.bigEndian);
      line += u'\t';
      if (options.format == 'x') {
        line += u"0x" + Hex(word, 2 * size);
      } else if (options.format == 'u') {
        line += Number(word, 10, 1);
      } else {
        const std::uint64_t sign = std::uint64_t{1} << (size * 8 - 1);
        const std::uint64_t mask = size == 8 ? ~std::uint64_t{0} : (sign << 1) - 1;
        // Negates the two's-complement word by hand and keeps only the bits of its size. For size
        // 1, 0xFE has the sign bit 0x80 set, and its complement plus one under the mask 0xFF is 2,
        // so "-2" is written. Without the mask, the upper bits of the complement would stay in the
        // number.
        line += (word & sign) != 0 ? u"-" + Number((~word + 1) & mask, 10, 1) : Number(word, 10, 1);
      }
    }
    // The address digits start at 2, after "0x", and their number varies, as the address is not
    // padded.
    dump.lines.push_back(Data(std::move(line), 2, Hex(address, 1).size()));
  }
  return dump;
}

WrittenDump WriteTcpdump(const std::vector<DumpByteList>& packets, bool ascii) {
  WrittenDump dump;
  dump.endShows = ascii;
  for (std::size_t number = 0; number < packets.size(); ++number) {
    const DumpByteList& packet = packets[number];
    dump.lines.push_back({u"22:13:2" + Number(number % 10, 10, 1) +
                              u".000000 IP 10.0.0.1 > 10.0.0.2: ip-proto-253 " +
                              Number(packet.size(), 10, 1),
                          Kind::kOther});
    // Offsets start again from 0 in each packet.
    for (std::size_t at = 0; at < packet.size(); at += 16) {
      const std::size_t count = std::min<std::size_t>(16, packet.size() - at);
      std::u16string groups;
      for (std::size_t index = 0; index < count; index += 2) {
        if (index > 0) {
          groups += u' ';
        }
        groups += Hex(packet[at + index], 2);
        // An odd last byte stands alone as a group of two digits.
        if (index + 1 < count) {
          groups += Hex(packet[at + index + 1], 2);
        }
      }
      std::u16string line = u"\t0x" + Hex(at, 4) + u":  " + groups;
      if (ascii) {
        // A full line has 32 digits and 7 blanks between its 8 groups, 39 in all. `groups` cannot
        // be longer, so the subtraction does not wrap.
        line.append(39 - groups.size(), u' ');
        line += u"  " + Column(packet.data() + at, count, u'!');
      }
      dump.lines.push_back(Data(std::move(line), 3, 4));
    }
  }
  return dump;
}

WrittenDump WriteObjdump(const DumpByteList& bytes, std::uint64_t address) {
  WrittenDump dump;
  dump.lines.push_back({u"", Kind::kOther});
  dump.lines.push_back({u"input.bin:     file format binary", Kind::kOther});
  dump.lines.push_back({u"", Kind::kOther});
  dump.lines.push_back({u"Contents of section .data:", Kind::kOther});
  const std::uint64_t last = address + (bytes.empty() ? 0 : bytes.size() - 1);
  // The width comes from the last address, so all lines share it: 16 bytes at 0xfff8 end at
  // 0x10007, and the first line shows 0fff8.
  const std::size_t width = std::max<std::size_t>(4, Hex(last, 1).size());
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    const std::size_t count = std::min<std::size_t>(16, bytes.size() - at);
    std::u16string line = u" " + Hex(address + at, width);
    for (std::size_t group = 0; group < 16; group += 4) {
      line += u' ';
      for (std::size_t index = group; index < group + 4; ++index) {
        line += index < count ? Hex(bytes[at + index], 2) : std::u16string(u"  ");
      }
    }
    std::u16string column = Column(bytes.data() + at, count);
    column.resize(16, u' ');
    line += u"  " + column;
    dump.lines.push_back(Data(std::move(line), 1, width));
  }
  return dump;
}

WrittenDump WriteBase64(const DumpByteList& bytes, std::size_t width) {
  constexpr std::string_view kSymbols =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string all;
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t bits = 0;
    for (std::size_t index = 0; index < 3; ++index) {
      bits = bits << 8 | (index < count ? bytes[at + index] : 0);
    }
    for (std::size_t index = 0; index < 4; ++index) {
      // `count` bytes fill count + 1 symbols, and the rest become '='. The single byte 4D gives
      // the bits 4D0000, whose first two sextets are 19 and 16, so the text is "TQ==".
      all += index <= count ? kSymbols[bits >> (18 - 6 * index) & 0x3F] : '=';
    }
  }
  WrittenDump dump;
  dump.endShows = false;
  const std::size_t step = width == 0 ? std::max<std::size_t>(all.size(), 1) : width;
  for (std::size_t at = 0; at < all.size(); at += step) {
    dump.lines.push_back(Data(Ascii(all.substr(at, step)), 0, 0));
  }
  return dump;
}

}  // namespace support
