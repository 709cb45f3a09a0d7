#include "analysis/line_prefix.h"

#include <array>
#include <string>

#include "analysis/time_stamp.h"

namespace analysis {
namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// A run of decimal digits of `low` to `high` characters from `at`; its end, or none.
std::optional<std::size_t> Digits(std::u16string_view text, std::size_t at, std::size_t low,
                                  std::size_t high) {
  std::size_t end = at;
  while (end < text.size() && end - at < high && IsDigit(text[end])) {
    ++end;
  }
  return end - at >= low ? std::optional<std::size_t>(end) : std::nullopt;
}

std::optional<std::size_t> Expect(std::u16string_view text, std::optional<std::size_t> at,
                                  char16_t c) {
  return at && *at < text.size() && text[*at] == c ? std::optional<std::size_t>(*at + 1)
                                                   : std::nullopt;
}

// H:MM:SS or HH:MM:SS, with a fraction after '.', ',' or ':'.
struct TimeText {
  std::size_t end = 0;
  // Every group of its digits is a pair, parted by ':' or ',': it reads as
  // bytes too ("10:00:02", "01:02:03:04").
  bool bytePairs = false;
};

std::optional<TimeText> Time(std::u16string_view text, std::size_t at) {
  const std::optional<std::size_t> hours = Digits(text, at, 1, 2);
  std::optional<std::size_t> end = Expect(text, hours, u':');
  end = end ? Expect(text, Digits(text, *end, 2, 2), u':') : std::nullopt;
  end = end ? Digits(text, *end, 2, 2) : std::nullopt;
  if (!end) {
    return std::nullopt;
  }
  TimeText time{*end, *hours - at == 2};
  if (*end + 1 < text.size() && (text[*end] == u'.' || text[*end] == u',' || text[*end] == u':') &&
      IsDigit(text[*end + 1])) {
    const char16_t separator = text[*end];
    time.end = *Digits(text, *end + 1, 1, 9);
    time.bytePairs = time.bytePairs && separator != u'.' && time.end - *end == 3;
  }
  return time;
}

// YYYY-MM-DD or YYYY/MM/DD, then a space or 'T'.
std::optional<std::size_t> Date(std::u16string_view text, std::size_t at) {
  const std::optional<std::size_t> year = Digits(text, at, 4, 4);
  if (!year || *year >= text.size() || (text[*year] != u'-' && text[*year] != u'/')) {
    return std::nullopt;
  }
  const char16_t dash = text[*year];
  std::optional<std::size_t> end = Expect(text, Digits(text, *year + 1, 1, 2), dash);
  end = end ? Digits(text, *end, 1, 2) : std::nullopt;
  if (!end || *end >= text.size() || (text[*end] != u' ' && text[*end] != u'T')) {
    return std::nullopt;
  }
  return *end + 1;
}

struct Span {
  std::size_t at = 0;
  std::size_t end = 0;
};

char16_t Closing(char16_t c) {
  return c == u'[' ? u']' : c == u'(' ? u')' : c == u'【' ? u'】' : 0;
}

enum class StampKind : std::uint8_t {
  kStamp,
  // A time of day alone that reads as bytes parted by ':' too; a time
  // stamp only if a direction mark follows it.
  kBareTime,
};

struct StampSpan {
  Span whole;  // its brackets included
  Span shown;  // without them
  StampKind kind = StampKind::kStamp;
};

// The time stamp at `at`, if one stands there.
std::optional<StampSpan> Stamp(std::u16string_view text, std::size_t at) {
  const char16_t close = at < text.size() ? Closing(text[at]) : 0;
  const std::size_t inner = close != 0 ? at + 1 : at;
  std::size_t start = inner;
  const std::optional<std::size_t> date = Date(text, inner);
  if (date) {
    start = *date;
  }
  const std::optional<TimeText> time = Time(text, start);
  if (!time) {
    return std::nullopt;
  }
  const Span shown{inner, time->end};
  if (close != 0) {
    if (time->end >= text.size() || text[time->end] != close) {
      return std::nullopt;
    }
    return StampSpan{{at, time->end + 1}, shown, StampKind::kStamp};
  }
  if (date || !time->bytePairs) {
    return StampSpan{{at, time->end}, shown, StampKind::kStamp};
  }
  // Digits in pairs parted by colons that are no time of day (25:00:00) are bytes.
  if (!TimeOfStamp(text.substr(shown.at, shown.end - shown.at))) {
    return std::nullopt;
  }
  return StampSpan{{at, time->end}, shown, StampKind::kBareTime};
}

struct Mark {
  std::u16string_view text;
  Direction direction;
};

// Longest first, so that "发送" is not read as "发" and ">>" not as ">".
constexpr std::array<Mark, 17> kMarks = {{
    {u"发→◇", Direction::kSent},
    {u"收←◆", Direction::kReceived},
    {u"发送", Direction::kSent},
    {u"接收", Direction::kReceived},
    {u"SEND", Direction::kSent},
    {u"SENT", Direction::kSent},
    {u"RECV", Direction::kReceived},
    {u"->", Direction::kSent},
    {u"<-", Direction::kReceived},
    {u">>", Direction::kSent},
    {u"<<", Direction::kReceived},
    {u"TX", Direction::kSent},
    {u"RX", Direction::kReceived},
    {u"发", Direction::kSent},
    {u"收", Direction::kReceived},
    {u"→", Direction::kSent},
    {u"←", Direction::kReceived},
}};

char16_t Upper(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool StartsWith(std::u16string_view text, std::size_t at, std::u16string_view word) {
  if (text.size() - at < word.size()) {
    return false;
  }
  for (std::size_t index = 0; index < word.size(); ++index) {
    if (Upper(text[at + index]) != word[index]) {
      return false;
    }
  }
  return true;
}

// The direction mark, in brackets or not; `shown` is the mark itself.
std::optional<Span> DirectionMark(std::u16string_view text, std::size_t at, Span& shown,
                                  Direction& direction) {
  const char16_t close = at < text.size() ? Closing(text[at]) : 0;
  const std::size_t inner = close != 0 ? at + 1 : at;
  for (const Mark& mark : kMarks) {
    if (!StartsWith(text, inner, mark.text)) {
      continue;
    }
    std::size_t end = inner + mark.text.size();
    // "TXD", "RX1": a letter or digit goes on the word; it is not a mark.
    const bool latin = mark.text[0] >= u'A' && mark.text[0] <= u'Z';
    if (latin && end < text.size() &&
        (IsDigit(text[end]) || (Upper(text[end]) >= u'A' && Upper(text[end]) <= u'Z'))) {
      continue;
    }
    shown = {inner, end};
    direction = mark.direction;
    if (close != 0) {
      if (end >= text.size() || text[end] != close) {
        return std::nullopt;
      }
      ++end;
    }
    return Span{at, end};
  }
  // '<' and '>' alone, as a monitor writes them before a line.
  if (close == 0 && at < text.size() && (text[at] == u'<' || text[at] == u'>')) {
    shown = {at, at + 1};
    direction = text[at] == u'>' ? Direction::kSent : Direction::kReceived;
    return Span{at, at + 1};
  }
  return std::nullopt;
}

// Spaces, and the colons, arrows and signs that monitors put after a mark.
std::size_t SkipFill(std::u16string_view text, std::size_t at) {
  constexpr std::u16string_view kFill = u" \t:：=-→←◇◆>#";
  while (at < text.size() && kFill.find(text[at]) != std::u16string_view::npos) {
    ++at;
  }
  return at;
}

std::size_t SkipSpaces(std::u16string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) {
    ++at;
  }
  return at;
}

bool EndsLineAt(std::u16string_view text, std::size_t at) {
  return at == text.size() || text[at] == u'\r' || text[at] == u'\n';
}

// "length=N from=F to=T" up to the line's end, as socat -x writes it after
// the mark and the time: T is F + N - 1, counting each direction's bytes.
std::optional<std::uint64_t> RecordLength(std::u16string_view text, std::size_t& at) {
  std::uint64_t values[3] = {};
  constexpr std::u16string_view kNames[3] = {u"length=", u"from=", u"to="};
  std::size_t end = at;
  for (int index = 0; index < 3; ++index) {
    if (index > 0) {
      if (end >= text.size() || text[end] != u' ') {
        return std::nullopt;
      }
      ++end;
    }
    if (text.substr(end, kNames[index].size()) != kNames[index]) {
      return std::nullopt;
    }
    // Nine digits at most keep the whole line within what the readers look
    // at for a prefix (80 characters), so that its end is the line's.
    const std::optional<std::size_t> digits = Digits(text, end + kNames[index].size(), 1, 9);
    if (!digits) {
      return std::nullopt;
    }
    for (std::size_t digit = end + kNames[index].size(); digit < *digits; ++digit) {
      values[index] = values[index] * 10 + static_cast<std::uint64_t>(text[digit] - u'0');
    }
    end = *digits;
  }
  if (!EndsLineAt(text, end) || values[0] == 0 || values[2] + 1 != values[1] + values[0]) {
    return std::nullopt;
  }
  at = end;
  return values[0];
}

}  // namespace

std::optional<LinePrefix> ReadLinePrefix(std::u16string_view line) {
  LinePrefix prefix;
  bool found = false;
  std::size_t at = SkipSpaces(line, 0);
  // A stamp and a mark, in either order.
  for (int part = 0; part < 3; ++part) {
    Span shown;
    Direction direction = Direction::kNone;
    if (prefix.stampLength == 0) {
      if (const std::optional<StampSpan> stamp = Stamp(line, at)) {
        const std::size_t after = SkipSpaces(line, stamp->whole.end);
        // Only a mark behind a bare time tells that it is no bytes. Bytes go
        // on where it ends without a space (01:02:03:04:05); else it is
        // either.
        if (stamp->kind == StampKind::kBareTime &&
            (prefix.markLength > 0 || !DirectionMark(line, after, shown, direction))) {
          if (after == stamp->whole.end && after < line.size() && line[after] != u'\r' &&
              line[after] != u'\n') {
            break;
          }
          prefix.stampAt = stamp->shown.at;
          prefix.stampLength = stamp->shown.end - stamp->shown.at;
          prefix.length = at;
          prefix.ambiguous = true;
          return prefix;
        }
        prefix.stampAt = stamp->shown.at;
        prefix.stampLength = stamp->shown.end - stamp->shown.at;
        at = after;
        found = true;
        continue;
      }
    }
    if (prefix.markLength == 0) {
      if (const std::optional<Span> mark = DirectionMark(line, at, shown, direction)) {
        prefix.markAt = shown.at;
        prefix.markLength = shown.end - shown.at;
        prefix.direction = direction;
        at = SkipFill(line, mark->end);
        found = true;
        continue;
      }
    }
    break;
  }
  if (!found) {
    return std::nullopt;
  }
  if (prefix.markLength > 0 && prefix.stampLength > 0) {
    prefix.recordLength = RecordLength(line, at);
  }
  prefix.length = at;
  return prefix;
}

std::u16string AmbiguousTimeMessage(std::u16string_view time) {
  return u"行首的“" + std::u16string(time) +
         u"”可能是时间戳，也可能是以“:”分隔的字节，无法确定：时间戳请带上毫秒（如 .000）、"
         u"方括号或方向标记，字节请以空格分隔";
}

std::u16string_view DirectionName(Direction direction) {
  switch (direction) {
    case Direction::kSent:
      return u"发送";
    case Direction::kReceived:
      return u"接收";
    case Direction::kNone:
      break;
  }
  return {};
}

}  // namespace analysis
