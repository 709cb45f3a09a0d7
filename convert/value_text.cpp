/*
 * Turns typed text into one exact value, or a range of two joined by 到, and throws a message for
 * anything else. ParseValueText moves a single Cursor from left to right, and ReadNumber chooses
 * the infinity, nan, hex or decimal reading at each number. Both numeric readings finish in
 * Normalized, and the range check depends on that form, since CompareMagnitudes compares digit
 * strings directly. The cursor position is what the readers share: Fail reports it, so a reader
 * has to stop on the offending character before calling Fail.
 */
#include "convert/value_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "convert/control_picture.h"
#include "convert/conversion_error.h"
#include "convert/integer_text.h"

namespace convert {
namespace {

constexpr char16_t kFrom = u'从';
constexpr char16_t kTo = u'到';

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Reads the text from left to right; every failure names where it stopped.
class Cursor {
 public:
  Cursor(std::u16string_view text, char16_t separator) : text_(text), separator_(separator) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  // The u'\0' given at the end is neither a digit nor a sign, so the digit loops stop there
  // without an end test of their own.
  char16_t Peek() const { return AtEnd() ? u'\0' : text_[at_]; }
  std::size_t At() const { return at_; }
  void Next() { ++at_; }
  std::u16string_view From(std::size_t start) const { return text_.substr(start, at_ - start); }

  void SkipSpaces() {
    while (!AtEnd() && text_[at_] == u' ') {
      ++at_;
    }
  }
  bool IsSeparator(char16_t c) const { return c == u'.' || c == separator_; }

  // Case-insensitive ASCII word at the cursor; taken when it is there.
  bool TakeWord(std::u16string_view word) {
    // The unsigned subtraction relies on at_ not having passed the end of the text.
    if (text_.size() - at_ < word.size()) {
      return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
      // Only the text's letter is lowered, so `word` must be given in lower case. A mismatch
      // leaves at_ alone, and the caller can try another word at the same place.
      char16_t c = text_[at_ + i];
      if (c >= u'A' && c <= u'Z') {
        c = static_cast<char16_t>(c - u'A' + u'a');
      }
      if (c != word[i]) {
        return false;
      }
    }
    at_ += word.size();
    return true;
  }

  // The character at the cursor does not belong there, or the text ended
  // where a digit was due.
  [[noreturn]] void Fail() const {
    if (AtEnd()) {
      // at_ counts from 0 and the message from 1: "1e" stops at at_ 2 and reports character 3.
      throw ConversionError(u"数值不完整：第 " + UnsignedToDecimalText(at_ + 1) +
                            u" 个字符处缺少数字");
    }
    throw ConversionError(u"第 " + UnsignedToDecimalText(at_ + 1) + u" 个字符“" +
                          CharacterName(text_, at_) + u"”不能出现在这里");
  }

 private:
  std::u16string_view text_;
  char16_t separator_;
  std::size_t at_ = 0;
};

TypedValue ReadHex(Cursor& cursor, bool negative) {
  std::uint64_t value = 0;
  int significant = 0;
  const std::size_t start = cursor.At();
  while (!cursor.AtEnd() && IsHexDigit(cursor.Peek())) {
    const int digit = HexDigitValue(cursor.Peek());
    // Leading zeros are not counted, so 0x followed by twenty zeros and 1F still has two
    // significant digits.
    if (significant > 0 || digit != 0) {
      ++significant;
    }
    // Sixteen digits fill the 64 bits; a seventeenth is refused before the shift below would push
    // the top four out.
    if (significant > kMaxHexDigits) {
      throw ConversionError(u"十六进制数值最多 16 位有效数字（64 位）");
    }
    value = value << 4 | static_cast<std::uint64_t>(digit);
    cursor.Next();
  }
  if (cursor.At() == start) {
    cursor.Fail();
  }
  // The largest 64-bit value has 20 decimal digits, so to_chars cannot run out of room and its
  // error code needs no check.
  std::array<char, 24> buffer{};
  char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  TypedValue typed;
  typed.number = Normalized(negative, std::string(buffer.data(), end), 0);
  typed.hex = true;
  return typed;
}

// Exponent digits; beyond the limit the value is held there.
int ReadExponent(Cursor& cursor) {
  bool negative = false;
  if (cursor.Peek() == u'+' || cursor.Peek() == u'-') {
    negative = cursor.Peek() == u'-';
    cursor.Next();
  }
  if (!IsDigit(cursor.Peek())) {
    cursor.Fail();
  }
  int exponent = 0;
  while (IsDigit(cursor.Peek())) {
    // Clamping at each digit keeps the product below about a million, so no length of exponent
    // overflows the int; 1e999999999 is held at 100000.
    exponent = std::min(kExponentLimit, exponent * 10 + (cursor.Peek() - u'0'));
    cursor.Next();
  }
  return negative ? -exponent : exponent;
}

// Digits from both sides of the separator go into one string, and the exponent makes up for the
// fraction. 1.5E-3 gives "15", one fraction digit and exponent -3, hence 4 decimals and 15 *
// 10^-4.
TypedValue ReadDecimal(Cursor& cursor, bool negative) {
  std::string digits;
  int fractionDigits = 0;
  while (IsDigit(cursor.Peek())) {
    digits += static_cast<char>(cursor.Peek());
    cursor.Next();
  }
  if (cursor.IsSeparator(cursor.Peek())) {
    cursor.Next();
    while (IsDigit(cursor.Peek())) {
      digits += static_cast<char>(cursor.Peek());
      ++fractionDigits;
      cursor.Next();
    }
  }
  // One side of the separator is enough, so ".5" and "5." are numbers, but a separator alone is
  // not.
  if (digits.empty()) {
    cursor.Fail();
  }
  int exponent = 0;
  if (cursor.Peek() == u'e' || cursor.Peek() == u'E') {
    cursor.Next();
    exponent = ReadExponent(cursor);
  }
  TypedValue typed;
  typed.decimals = fractionDigits - exponent;
  typed.number = Normalized(negative, std::move(digits), exponent - fractionDigits);
  return typed;
}

// One number, up to the first character that cannot continue it.
TypedValue ReadNumber(Cursor& cursor) {
  const std::size_t start = cursor.At();
  bool negative = false;
  if (cursor.Peek() == u'+' || cursor.Peek() == u'-') {
    negative = cursor.Peek() == u'-';
    cursor.Next();
  }
  TypedValue typed;
  if (cursor.TakeWord(u"inf")) {
    typed.form = ValueForm::kInfinity;
    typed.number.negative = negative;
  } else if (cursor.TakeWord(u"nan")) {
    // The sign of a nan is dropped here and survives only in `text`.
    typed.form = ValueForm::kNaN;
  } else if (cursor.TakeWord(u"0x") || cursor.TakeWord(u"$")) {
    // ReadHex and ReadDecimal replace the whole TypedValue, which is why `text` is filled in after
    // them. The prefix is tried before decimals, which would take the 0 and stop at the x.
    typed = ReadHex(cursor, negative);
  } else {
    typed = ReadDecimal(cursor, negative);
  }
  // A number ends at a space, at 到 or at the end of the text.
  if (!cursor.AtEnd() && cursor.Peek() != u' ' && cursor.Peek() != kTo) {
    // "infinity" is refused here at its fourth character, since TakeWord took only "inf".
    cursor.Fail();
  }
  typed.text = std::u16string(cursor.From(start));
  return typed;
}

// Infinities and numbers on one line; -1, 0 or 1.
int CompareValues(const TypedValue& a, const TypedValue& b) {
  // A nan would rank as a finite number, so callers must rule it out first.
  const auto rank = [](const TypedValue& v) {
    if (v.form != ValueForm::kInfinity) {
      return 0;
    }
    return v.number.negative ? -1 : 1;
  };
  if (rank(a) != rank(b)) {
    return rank(a) < rank(b) ? -1 : 1;
  }
  return rank(a) == 0 ? CompareDecimals(a.number, b.number) : 0;
}

// Compares magnitudes: -1, 0 or 1.
int CompareMagnitudes(const ExactDecimal& a, const ExactDecimal& b) {
  // Zero has no leading digit to place, so it is settled before the exponents are looked at.
  if (a.IsZero() || b.IsZero()) {
    return a.IsZero() == b.IsZero() ? 0 : (a.IsZero() ? -1 : 1);
  }
  // The exponent of the leading digit decides, then the digits.
  const long long leadA =
      static_cast<long long>(a.exponent) + static_cast<long long>(a.digits.size());
  const long long leadB =
      static_cast<long long>(b.exponent) + static_cast<long long>(b.digits.size());
  // 95 leads at 0 + 2 = 2, while 120, held as "12" with exponent 1, leads at 3 and is larger
  // whatever its digits.
  if (leadA != leadB) {
    return leadA < leadB ? -1 : 1;
  }
  // With the leading digits aligned, text order is numeric order: "12" sorts below "125", as 1.2
  // is below 1.25.
  const int order = a.digits.compare(b.digits);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

ExactDecimal Normalized(bool negative, std::string digits, int exponent) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    // No digits or only zeros become the one form of zero with exponent 0; the sign is kept.
    return {negative, {}, 0};
  }
  digits.erase(0, first);
  const std::size_t last = digits.find_last_not_of('0');
  // Zeros cut from the right move into the exponent: "00120" becomes "120", then "12" with the
  // exponent raised by 1.
  exponent += static_cast<int>(digits.size() - 1 - last);
  digits.resize(last + 1);
  return {negative, std::move(digits), exponent};
}

int CompareDecimals(const ExactDecimal& a, const ExactDecimal& b) {
  const bool negativeA = a.negative && !a.IsZero();
  const bool negativeB = b.negative && !b.IsZero();
  if (negativeA != negativeB) {
    return negativeA ? -1 : 1;
  }
  const int magnitude = CompareMagnitudes(a, b);
  // Of two negatives the larger magnitude is the lower value: -5 against -3 gives magnitude 1 and
  // result -1.
  return negativeA ? -magnitude : magnitude;
}

std::u16string CharacterName(std::u16string_view text, std::size_t index) {
  const char16_t c = text[index];
  if (c == u' ') {
    return u"空格";
  }
  // `index` must lie inside the text. A high surrogate without its partner falls through to the
  // single-character case.
  if (c >= 0xD800 && c <= 0xDBFF && index + 1 < text.size() && text[index + 1] >= 0xDC00 &&
      text[index + 1] <= 0xDFFF) {
    return std::u16string(text.substr(index, 2));
  }
  return std::u16string(1, ControlPicture(c));
}

ValueText ParseValueText(std::u16string_view text, char16_t separator) {
  Cursor cursor(text, separator);
  cursor.SkipSpaces();
  if (cursor.AtEnd()) {
    throw ConversionError(u"请输入要查找的数值");
  }
  // Remembered because 从 promises a range: "20" alone is a value, but "从 20" is incomplete.
  const bool from = cursor.Peek() == kFrom;
  if (from) {
    cursor.Next();
    cursor.SkipSpaces();
  }
  ValueText value{ReadNumber(cursor), std::nullopt};
  cursor.SkipSpaces();
  if (cursor.AtEnd()) {
    if (from) {
      throw ConversionError(u"范围不完整：“从”之后缺少“到”和终点");
    }
    return value;
  }
  if (cursor.Peek() != kTo) {
    cursor.Fail();
  }
  cursor.Next();
  cursor.SkipSpaces();
  if (cursor.AtEnd()) {
    throw ConversionError(u"范围不完整：“到”之后缺少终点");
  }
  value.rangeEnd = ReadNumber(cursor);
  cursor.SkipSpaces();
  if (!cursor.AtEnd()) {
    cursor.Fail();
  }
  // Must come before CompareValues, which has no place for a nan in its order.
  if (value.value.form == ValueForm::kNaN || value.rangeEnd->form == ValueForm::kNaN) {
    throw ConversionError(u"nan 不能作为范围的端点");
  }
  // Equal ends pass, so 从 5 到 5 is a range holding one value.
  if (CompareValues(value.value, *value.rangeEnd) > 0) {
    throw ConversionError(u"范围颠倒：起点 " + value.value.text + u" 大于终点 " +
                          value.rangeEnd->text);
  }
  return value;
}

}  // namespace convert
