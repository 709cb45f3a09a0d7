/*
 * Works out, from the state before a handler runs, the state or states the window may hold
 * afterwards, which the session fuzzer then compares with the real window. Each expectation edits
 * a copy of its argument and shares nothing with other calls, so whatever it doesn't write is
 * expected to stay as it was. Hex travels from the data selection or the hex box through Reorder
 * and ReadHex to a value text; decimals travel back through HexText and WithHex. Only a
 * decimal-to-hex conversion of a float can yield several acceptable outcomes.
 */
#include "fuzz/session_model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/decimal_reference.h"
#include "tests/support/float_syntax.h"
#include "tests/support/nearest_single.h"
#include "tests/support/reference.h"

namespace fuzz {

namespace {

using analysis::TextControl;
using analysis::WindowState;

// Both tables are indexed by radioType. A width covers the digits plus one space between pairs: 4
// digits take 5 characters, 8 digits take 11.
constexpr std::array<int, 6> kHexDigits = {2, 2, 4, 8, 8, 0};
constexpr std::array<int, 6> kWidths = {2, 2, 5, 11, 11, 0};

// Leaves a control that already holds the text untouched, so its selection survives; formatting
// already formatted data relies on this.
void Write(TextControl& control, const std::u16string& text) {
  if (control.Text() != text) {
    control.Load(text);
  }
}

// Selects as the model's SelStart then SelLength writes do: the end clamped.
void Select(TextControl& control, int start, int length) {
  const int size = static_cast<int>(control.Text().size());
  start = std::clamp(start, 0, size);
  control.LoadSelection(start, std::min(length, size - start));
}

// Subtracts once instead of wrapping into range: for a byte, 200 becomes -56, but 511 from
// overlong digits becomes 255. Other types pass through, their 32-bit value being signed already.
std::int32_t Signed(const WindowState& state, std::int32_t value) {
  if (!state.chkIsSign) {
    return value;
  }
  if (state.radioType == analysis::kByte && value > 127) {
    return value - 256;
  }
  if (state.radioType == analysis::kWord && value > 32767) {
    return value - 65536;
  }
  return value;
}

// The digits of the 32-bit pattern, without leading zeros; 0 gives "0".
std::u16string BinaryDigits(std::int32_t value) {
  std::u16string text;
  // Unsigned, so that the shift brings in zeros and the loop ends for negative values too.
  auto pattern = static_cast<std::uint32_t>(value);
  do {
    text.insert(text.begin(), (pattern & 1) != 0 ? u'1' : u'0');
    pattern >>= 1;
  } while (pattern != 0);
  return text;
}

// The digit count is a minimum and never truncates: with 2, 10 gives "0A", 300 gives "12C" and -1
// gives "FFFFFFFF".
std::u16string HexText(std::int32_t value, int minDigits) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  auto pattern = static_cast<std::uint32_t>(value);
  do {
    text.insert(text.begin(), kDigits[pattern % 16]);
    pattern /= 16;
  } while (pattern != 0);
  if (static_cast<int>(text.size()) < minDigits) {
    text.insert(0, minDigits - text.size(), u'0');
  }
  return text;
}

std::u16string WithoutSpaces(std::u16string_view text) {
  std::u16string out;
  std::copy_if(text.begin(), text.end(), std::back_inserter(out),
               [](char16_t c) { return c != u' '; });
  return out;
}

std::u16string Reorder(const WindowState& state, std::u16string_view text) {
  return support::ReferenceReorder(text, state.radioType, state.radioRev);
}

std::u16string DisplayOfSingle(const WindowState& state, double value) {
  return support::ReferenceDisplayText(value, state.decimalSeparator);
}

// The value text of the analysis or of the hex-to-decimal direction, or the
// message of the failure.
struct Outcome {
  // Empty optional means failure, and only then does the message count. A present but empty text
  // is a success that clears the target box.
  std::optional<std::u16string> text;
  std::u16string message;
};

// The flag is true for the analysis and false for the hex-to-decimal direction, where the string
// type yields an empty text and the bit type a decimal number instead of binary digits.
Outcome ReadHex(const WindowState& state, const std::u16string& digits, bool bits) {
  if (state.radioType == analysis::kString) {
    return {bits ? support::ReferenceHexToChars(digits) : std::u16string(), {}};
  }
  if (state.radioType == analysis::kFloat) {
    const auto value = support::ReferenceHexToSingle(digits);
    if (!value) {
      // A float failure quotes just one offending character, while the integer failure below
      // quotes all the digits. The dereference relies on the conversion failing only when such a
      // character exists.
      return {std::nullopt, support::IntegerMessage(
                                u"$" + std::u16string(1, *support::LastNonHexNonSpace(digits)))};
    }
    return {DisplayOfSingle(state, *value), {}};
  }
  const auto value = support::ReferenceParseInteger(u"$" + digits);
  if (!value) {
    return {std::nullopt, support::IntegerMessage(u"$" + digits)};
  }
  if (bits && state.radioType == analysis::kBit) {
    return {BinaryDigits(*value), {}};
  }
  return {support::DecimalText(Signed(state, *value)), {}};
}

}  // namespace

WindowState ExpectAnalysis(const WindowState& before) {
  WindowState after = before;
  const TextControl& data = before.txtData;
  const std::u16string selected = data.Text().substr(data.SelStart(), data.SelLength());
  if (selected.empty()) {
    return after;
  }
  // The selection, position and reordered digits are written before the value is read, so they
  // change even when reading fails. Failure keeps the old txt10, and success keeps the old panel
  // message.
  Write(after.txtSelect, selected);
  const std::u16string prefix = WithoutSpaces(data.Text().substr(0, data.SelStart()));
  // Counts whole pairs before the selection, from zero: in "AB CD EF", a start at 6 has four
  // digits before it and gives 2; a start at 4 has three and gives 1.
  Write(after.txtPos, support::DecimalText(static_cast<std::int64_t>(prefix.size() / 2)));
  const std::u16string digits = Reorder(before, WithoutSpaces(selected));
  Write(after.txtTrueSelect, digits);
  const Outcome outcome = ReadHex(before, digits, true);
  if (outcome.text) {
    Write(after.txt10, *outcome.text);
  } else {
    after.statusPanel2 = outcome.message;
  }
  return after;
}

WindowState ExpectClickSnap(const WindowState& before) {
  WindowState after = before;
  if (before.radioType == analysis::kString) {
    return after;
  }
  const std::u16string& text = before.txtData.Text();
  const int p = before.txtData.SelStart();
  const int size = static_cast<int>(text.size());
  const int width = kWidths[before.radioType];
  // The tests for both ends come first because the later ones read the characters on either side
  // of the caret. In "AB CD" with width 2, carets 2, 3 and 4 all select "CD": from the space
  // before it, from its start and from its middle.
  if (p == 0) {
    Select(after.txtData, 0, width);
  } else if (p == size) {
    return after;
  } else if (text[p - 1] != u' ' && text[p] != u' ') {
    Select(after.txtData, p - 1, width);
  } else if (text[p - 1] == u' ') {
    Select(after.txtData, p, width);
  } else {
    Select(after.txtData, p + 1, width);
  }
  return after;
}

WindowState ExpectFormat(const WindowState& before) {
  WindowState after = before;
  const support::FormatOutcome outcome = support::ReferenceFormat(before.txtData.Text());
  if (outcome.formatted) {
    Write(after.txtData, *outcome.formatted);
  } else {
    // On failure the text stays and a stretch from its beginning is selected.
    Select(after.txtData, 0, outcome.failSelection);
  }
  return after;
}

namespace {

WindowState WithMessage(const WindowState& before, std::u16string message) {
  WindowState after = before;
  after.statusPanel2 = std::move(message);
  return after;
}

// Both boxes get the same reordered digits, and an earlier panel message stays.
WindowState WithHex(const WindowState& before, const std::u16string& hex) {
  WindowState after = before;
  const std::u16string reordered = Reorder(before, hex);
  Write(after.txtTrueSelect, reordered);
  Write(after.txt16Tools, reordered);
  return after;
}

// Beyond the extended range the parse fails; near its top it may fail or
// read a value that then overflows the single.
Expectations FloatToHex(const WindowState& before) {
  const std::u16string& text = before.txt10Tools.Text();
  const auto syntax = support::ReadFloatSyntax(text, before.decimalSeparator);
  // Serves only for the range checks; the bits come from StoredSingles. Unreadable text gets 0
  // here and is caught by the next test.
  const long double value = syntax ? std::strtold(syntax->ascii.c_str(), nullptr) : 0;
  if (!syntax || std::isinf(value)) {
    return {WithMessage(before, support::FloatMessage(text))};
  }
  Expectations outcomes;
  for (const support::StoredSingle& single : support::StoredSingles(*syntax)) {
    // Each candidate single adds one acceptable state, and an empty one stands for overflow. 1.0
    // gives "3F800000", and zero is padded to eight digits.
    outcomes.push_back(single ? WithHex(before, HexText(std::bit_cast<std::int32_t>(*single), 8))
                              : WithMessage(before, std::u16string(support::kOverflowMessage)));
  }
  if (std::fabs(value) > 1e4900L) {
    outcomes.push_back(WithMessage(before, support::FloatMessage(text)));
  }
  return outcomes;
}

}  // namespace

Expectations ExpectDecimalToHex(const WindowState& before) {
  const std::u16string& text = before.txt10Tools.Text();
  if (text.empty()) {
    return {before};
  }
  if (before.radioType == analysis::kFloat) {
    return FloatToHex(before);
  }
  // Stays empty for the string type, whatever was typed, and the number isn't parsed at all.
  std::u16string hex;
  if (before.radioType != analysis::kString) {
    const auto value = support::ReferenceParseInteger(text);
    if (!value) {
      return {WithMessage(before, support::IntegerMessage(text))};
    }
    hex = HexText(*value, kHexDigits[before.radioType]);
  }
  return {WithHex(before, hex)};
}

WindowState ExpectHexToDecimal(const WindowState& before) {
  WindowState after = before;
  const std::u16string& text = before.txt16Tools.Text();
  if (text.empty()) {
    return after;
  }
  // The box text goes to Reorder with its spaces, unlike the selection in ExpectAnalysis.
  const Outcome outcome = ReadHex(before, Reorder(before, text), false);
  if (outcome.text) {
    Write(after.txt10Tools, *outcome.text);
  } else {
    after.statusPanel2 = outcome.message;
  }
  return after;
}

WindowState ExpectSearch(const WindowState& before) {
  WindowState after = before;
  const std::u16string& pattern = before.txt16Tools.Text();
  const TextControl& data = before.txtData;
  // Starting one past a selected match lets repeated searches advance, even to overlapping
  // matches: "AA" in "AAA" is found at 0, then at 1. A bare caret can match at its own position.
  const std::size_t from = data.SelStart() + (data.SelLength() > 0 ? 1 : 0);
  const std::size_t found =
      pattern.empty() ? std::u16string::npos : data.Text().find(pattern, from);
  if (found == std::u16string::npos) {
    Select(after.txtData, 0, 0);
  } else {
    Select(after.txtData, static_cast<int>(found), static_cast<int>(pattern.size()));
  }
  return after;
}

WindowState ExpectNoteAdded(const WindowState& before) {
  WindowState after = before;
  // Takes the boxes as they stand, without analysing again, so text typed into them ends up in the
  // note. Any nonzero radioRev adds the same word.
  const std::u16string line = u"位置:" + before.txtPos.Text() + u" ,取数" +
                              std::u16string(analysis::kDataTypeItems[before.radioType]) + u" [" +
                              before.txtSelect.Text() + u"]  " +
                              (before.radioRev != 0 ? u"反转" : u"") + u"计算：" +
                              before.txt10.Text() + u"  说明：";
  after.txtNote.Load(support::WithLineAdded(before.txtNote.Text(), line));
  Select(after.txtNote, static_cast<int>(after.txtNote.Text().size()), 0);
  return after;
}

}  // namespace fuzz
