/*
 * Builds the checksum table for one run of bytes and the texts that describe its rows.
 * MakeChecksumTable puts the algorithms that match the trailing bytes first and then each
 * algorithm's value over all the bytes; matchCount marks the border, and the verdict relies on it.
 * An algorithm is passed around as its index in checksum::Algorithms(), from which name, width and
 * details are looked up. The filter works on the name and width a row shows.
 */
#include "analysis/checksum/checksum_table.h"

#include <algorithm>
#include <array>

#include "analysis/dump_bytes.h"
#include "convert/byte_text.h"
#include "convert/dump_text.h"

namespace analysis {
namespace {

namespace checksum = frames::checksum;

// Indexed by the sum kind's enum value, so the entries must stand in the enum's order. A missing
// entry would still compile and leave an empty name at the end.
constexpr std::array<std::u16string_view, checksum::kSumKindCount> kSumNames = {
    u"SUM-8 累加和",
    u"SUM-8 补码（Intel HEX）",
    u"SUM-8 反码",
    u"SUM-16 字节累加和",
    u"SUM-32 字节累加和",
    u"SUM-16 字累加和（高字节在前）",
    u"SUM-16 字累加和（低字节在前）",
    u"LRC（Modbus ASCII）",
    u"XOR（BCC）",
    u"Fletcher-16",
    u"Fletcher-32",
    u"Adler-32",
    u"Internet 校验和（RFC 1071）",
};

// Same index and order as kSumNames: a new kind needs an entry at the same place in both.
constexpr std::array<std::u16string_view, checksum::kSumKindCount> kSumRules = {
    u"各字节相加，取低 8 位",
    u"各字节相加取低 8 位，再取补码（0 减去它）",
    u"各字节相加取低 8 位，再取反码（各位取反）",
    u"各字节相加，取低 16 位",
    u"各字节相加，取低 32 位",
    u"每两个字节组成一个字（高字节在前），各字相加取低 16 位；奇数个字节时最后一个字节配 00",
    u"每两个字节组成一个字（低字节在前），各字相加取低 16 位；奇数个字节时最后一个字节配 00",
    u"Modbus ASCII 的 LRC：各字节相加取低 8 位的补码；也认得冒号开头、CR LF 结尾的 ASCII 字符帧",
    u"各字节异或",
    u"两个模 255 的累加和，第二个在高字节",
    u"按字（低字节在前）的两个模 65535 的累加和，第二个在高 16 位",
    u"RFC 1950：两个模 65521 的累加和，第一个从 1 开始，第二个在高 16 位",
    u"RFC 1071：按字（高字节在前）的反码和再取反",
};

std::u16string WideHex(WideValue value, int width) {
  constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
  std::u16string text = u"0x";
  for (int digit = (width + 3) / 4 - 1; digit >= 0; --digit) {
    // Shifts the whole wide value first and then takes the low four bits, so digits from the high
    // half come out the same way.
    text += kDigits[(value >> (4 * digit)).low & 0xF];
  }
  return text;
}

std::u16string Count(std::size_t count) {
  return convert::GroupedCount(count);
}

// Folds ASCII letters only; other characters compare as they are.
char16_t Folded(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool ContainsFolded(std::u16string_view text, std::u16string_view word) {
  const auto found = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                 [](char16_t a, char16_t b) { return Folded(a) == Folded(b); });
  return found != text.end();
}

bool IsSpace(char16_t c) {
  // The full-width space U+3000 also separates words, since Chinese input methods type it.
  return c == u' ' || c == u'\t' || c == u'\u3000';
}

// The words are views into `text` and last only as long as it does. Runs of spaces give no empty
// words.
std::vector<std::u16string_view> Words(std::u16string_view text) {
  std::vector<std::u16string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsSpace(text[at])) {
      ++at;
    }
    const std::size_t start = at;
    while (at < text.size() && !IsSpace(text[at])) {
      ++at;
    }
    if (at > start) {
      words.push_back(text.substr(start, at - start));
    }
  }
  return words;
}

// The verdict on the first match, and how many more there are.
std::u16string MatchVerdict(const ChecksumTable& table, std::span<const std::uint8_t> bytes) {
  // Needs at least one match, with the matches at the front of the rows.
  const ChecksumRow& first = table.rows.front();
  const int width = AlgorithmWidth(first.algorithm);
  std::u16string verdict = AlgorithmName(first.algorithm) + u"，" + RowMark(first);
  if (first.match == CheckForm::kAsciiHex) {
    verdict += u"（LRC 字符“";
    // The covered bytes stop before `end`, so the check begins there. In the ASCII form it is two
    // characters, shown as they stand and not as hex pairs.
    verdict += static_cast<char16_t>(bytes[first.end]);
    verdict += static_cast<char16_t>(bytes[first.end + 1]);
    verdict += u"”）";
  } else {
    const auto count = static_cast<std::size_t>(checksum::ValueBytes(width));
    verdict += u"（末尾 " + Count(count) + u" 字节 ";
    for (std::size_t index = 0; index < count; ++index) {
      verdict += (index > 0 ? u" " : u"") + convert::HexPairText(bytes[first.end + index]);
    }
    verdict += u"）";
  }
  if (table.matchCount > 1) {
    verdict += u"；另有 " + Count(table.matchCount - 1) + u" 种相符，见表中打 ✔ 的行";
  }
  // Looks at the matches alone. The rows after them hold plain values of every algorithm, wide
  // ones included, and would make this false.
  const bool onlyNarrow = std::all_of(
      table.rows.begin(), table.rows.begin() + static_cast<std::ptrdiff_t>(table.matchCount),
      [](const ChecksumRow& row) { return AlgorithmWidth(row.algorithm) <= 8; });
  if (onlyNarrow) {
    verdict += u"。只有单字节的校验相符：随意的字节也有 1/256 的机会相符";
  }
  return verdict;
}

}  // namespace

DataPart ChecksumPart(const TextControl& data) {
  return PartToSave(data);
}

// When cancelled, the table has its byte count and the flag but no rows or verdict.
ChecksumTable MakeChecksumTable(std::span<const std::uint8_t> bytes,
                                const std::atomic<bool>& cancel, const ChecksumProgress& progress) {
  ChecksumTable table;
  table.byteCount = bytes.size();
  const checksum::FrameChecks checks = checksum::CheckFrame(bytes, cancel, progress);
  if (checks.cancelled) {
    table.cancelled = true;
    return table;
  }
  for (const checksum::TrailingMatch& match : checks.matches) {
    table.rows.push_back({match.algorithm, static_cast<std::size_t>(match.skipped), match.end,
                          match.value, match.form});
  }
  // Must be taken between the two loops, while the rows are still only matches.
  table.matchCount = table.rows.size();
  for (std::size_t algorithm = 0; algorithm < checks.values.size(); ++algorithm) {
    // These rows cover all the bytes, including any trailing check, and have no match, so RowMark
    // gives them an empty text.
    table.rows.push_back({algorithm, 0, bytes.size(), checks.values[algorithm], std::nullopt});
  }
  if (table.matchCount > 0) {
    table.verdict = MatchVerdict(table, bytes);
  } else if (bytes.size() < 2) {
    table.verdict = u"只有 1 个字节：末尾的校验前面至少要有 1 个字节";
  } else {
    table.verdict = u"末尾的字节不是任何一种算法的校验（试了 " +
                    Count(checksum::Algorithms().size()) +
                    u" 种算法，从第 0 到第 3 字节起，高低字节两种顺序）";
  }
  return table;
}

// A character or digit that cannot be read is reported before a lack of bytes, so the user learns
// the cause. Callers may rely on `read.bytes` being non-empty when this returns nothing, as
// AppendChecksum does.
std::optional<std::u16string> ChecksumReadingProblem(std::u16string_view part, std::size_t position,
                                                     bool wholeText, const DumpBytes& read) {
  if (std::optional<std::u16string> problem = DataTextProblem(part, position, read)) {
    return problem;
  }
  if (!read.bytes.empty()) {
    return std::nullopt;
  }
  if (!wholeText) {
    return u"选区里没有字节";
  }
  return part.empty() ? u"数据文本是空的：没有要计算的字节" : u"数据文本里没有字节";
}

std::u16string AlgorithmName(std::size_t algorithm) {
  const checksum::Algorithm& chosen = checksum::Algorithms()[algorithm];
  // An algorithm is either a sum or a CRC: without `sum`, `crc` is used unchecked. The index is
  // not checked either and must be below the size of Algorithms().
  if (chosen.sum) {
    return std::u16string(kSumNames[static_cast<std::size_t>(*chosen.sum)]);
  }
  const std::string_view name = chosen.crc->name;
  return {name.begin(), name.end()};
}

std::u16string AlgorithmDetails(std::size_t algorithm) {
  const checksum::Algorithm& chosen = checksum::Algorithms()[algorithm];
  if (chosen.sum) {
    return std::u16string(kSumRules[static_cast<std::size_t>(*chosen.sum)]);
  }
  const checksum::WideCrcModel& model = chosen.crc->model;
  auto flag = [](bool set) { return set ? u"是" : u"否"; };
  return u"poly=" + WideHex(model.poly, model.width) + u"，init=" +
         WideHex(model.init, model.width) + u"，refin=" + flag(model.refin) + u"，refout=" +
         flag(model.refout) + u"，xorout=" + WideHex(model.xorout, model.width) + u"，check=" +
         WideHex(chosen.crc->check, model.width);
}

int AlgorithmWidth(std::size_t algorithm) {
  return checksum::Algorithms()[algorithm].width;
}

std::u16string ValueHex(WideValue value, int width, CheckForm order) {
  const int count = checksum::ValueBytes(width);
  std::u16string text;
  for (int index = 0; index < count; ++index) {
    // Rank 0 is the lowest byte. For 0x1234 at width 16 kLowFirst gives "34 12"; the other forms,
    // kAsciiHex among them, give "12 34".
    const int rank = order == CheckForm::kLowFirst ? index : count - 1 - index;
    if (index > 0) {
      text += u' ';
    }
    text += convert::HexPairText(checksum::ByteOf(value, rank));
  }
  return text;
}

std::u16string ValueDecimal(WideValue value) {
  // Long division by ten on four 32-bit pieces, the most significant first.
  std::array<std::uint64_t, 4> pieces = {value.high >> 32, value.high & 0xFFFFFFFF, value.low >> 32,
                                         value.low & 0xFFFFFFFF};
  std::u16string digits;
  // Each pass divides the whole number by ten and yields its lowest digit, hence the reverse at
  // the end. Testing after the pass makes zero come out as "0".
  do {
    std::uint64_t remainder = 0;
    for (std::uint64_t& piece : pieces) {
      // The remainder is below 10, so this fits in 64 bits and the quotient fits in a 32-bit piece
      // again. For 2^32 the third piece leaves remainder 1, and the last becomes 429496729 with
      // remainder 6, the final digit of 4294967296.
      const std::uint64_t current = remainder << 32 | piece;
      piece = current / 10;
      remainder = current % 10;
    }
    digits += static_cast<char16_t>(u'0' + remainder);
  } while (
      std::any_of(pieces.begin(), pieces.end(), [](std::uint64_t piece) { return piece != 0; }));
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::u16string RowRange(const ChecksumRow& row) {
  // `end` is one past the last byte, so first 0 and end 8 show as 0–7.
  return u"字节 " + Count(row.first) + u"–" + Count(row.end - 1);
}

std::u16string FormName(CheckForm form, int width) {
  switch (form) {
    case CheckForm::kHighFirst:
      // With a single byte there is no order to name.
      return width <= 8 ? u"单字节" : u"高字节在前";
    case CheckForm::kLowFirst:
      return u"低字节在前";
    case CheckForm::kAsciiHex:
      return u"Modbus ASCII 字符帧";
  }
  return {};
}

std::u16string RowMark(const ChecksumRow& row) {
  if (!row.match) {
    return {};
  }
  std::u16string mark;
  // Bytes are numbered from 0, so `first` is also the number of bytes skipped.
  if (row.first > 0 && row.match != CheckForm::kAsciiHex) {
    mark = u"跳过前 " + Count(row.first) + u" 字节，";
  }
  return mark + FormName(*row.match, AlgorithmWidth(row.algorithm)) + u"：✔";
}

bool RowPassesFilter(const ChecksumRow& row, std::u16string_view filter) {
  const std::u16string name = AlgorithmName(row.algorithm);
  const std::u16string width = Count(static_cast<std::size_t>(AlgorithmWidth(row.algorithm)));
  // Every word must fit, by being part of the name in either case or by equalling the width in
  // full. Thus "crc 32" keeps a 32-bit row whose name contains CRC, and an empty filter keeps
  // every row.
  for (const std::u16string_view word : Words(filter)) {
    if (!ContainsFolded(name, word) && word != width) {
      return false;
    }
  }
  return true;
}

}  // namespace analysis
