/*
 * Builds the messages of failed conversions and carries text between UTF-16 and UTF-8. An error
 * keeps its message as UTF-16, and what() sends it through ToUtf8, which hands one code point at a
 * time to AppendUtf8. FromUtf8 goes the other way, and in both directions malformed input is
 * replaced or escaped rather than reported. The functions that make an error return it, leaving
 * the throw to their caller, while StopIfAsked throws by itself a type that a handler for
 * ConversionError does not catch.
 */
#include "convert/conversion_error.h"

#include <initializer_list>
#include <utility>

namespace convert {

namespace {

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Takes a code point that is no surrogate and at most 0x10FFFF; ToUtf8 sees to that. The lead
// byte's top bits tell the length and each later byte holds six bits: 0x20AC gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The pieces joined, with one allocation for a message of any length.
std::u16string Joined(std::initializer_list<std::u16string_view> pieces) {
  std::size_t size = 0;
  for (const std::u16string_view piece : pieces) {
    size += piece.size();
  }
  std::u16string text;
  text.reserve(size);
  for (const std::u16string_view piece : pieces) {
    text.append(piece);
  }
  return text;
}

}  // namespace

ConversionError::ConversionError(std::u16string message) : message_(std::move(message)) {}

const char* ConversionError::what() const noexcept {
  // An exception leaving a noexcept function would end the program, and building the copy can
  // throw.
  try {
    if (!utf8_) {
      utf8_ = ToUtf8(message_);
    }
    return utf8_->c_str();
  } catch (...) {
    // No memory for the copy: the kind of failure is all that can be said.
    return "conversion error";
  }
}

std::string ToUtf8(std::u16string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // Each half gives ten bits: D83D DE00 leaves 0x3D and 0x200, which make 0x1F600.
      const char32_t high = c - 0xD800;
      const char32_t low = text[i + 1] - 0xDC00;
      AppendUtf8(out, 0x10000 + (high << 10) + low);
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view text, BadUtf8 bad) {
  std::u16string out;
  out.reserve(text.size());
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = byte(i);
    // The sequence's length, the least code point it may encode (no overlong
    // forms) and the bits the lead byte gives.
    std::size_t length = 1;
    char32_t least = 0;
    char32_t code = lead;
    if (lead >= 0xC0 && lead < 0xE0) {
      length = 2, least = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3, least = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF8) {
      length = 4, least = 0x10000, code = lead & 0x07;
    } else if (lead >= 0x80) {
      length = 0;  // a continuation byte or no lead at all
    }
    // The length is checked first, so the loop never reads past the end of the text.
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (byte(i + k) & 0xC0) == 0x80;
      code = code << 6 | (byte(i + k) & 0x3F);
    }
    // C0 80 decodes to 0, under the least of 0x80, and is refused; so is ED A0 80, which decodes
    // to the surrogate 0xD800.
    valid = valid && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    if (!valid && bad == BadUtf8::kEscape) {
      constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
      out += u"\\x";
      out += kDigits[lead >> 4];
      out += kDigits[lead & 0xF];
      // Only the lead is consumed, so the bytes after it are tried afresh: E9 41 still yields the
      // letter A.
      ++i;
    } else if (!valid) {
      out += char16_t{0xFFFD};
      ++i;
    } else if (code >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
      i += length;
    } else {
      out += static_cast<char16_t>(code);
      i += length;
    }
  }
  return out;
}

void StopIfAsked(const StopAsked& stop) {
  // An empty function is tested first, as calling it would throw std::bad_function_call.
  if (stop && stop()) {
    throw ConversionStopped();
  }
}

ConversionError InvalidIntegerError(std::u16string_view text) {
  return InvalidIntegerError({}, text);
}

ConversionError InvalidIntegerError(std::u16string_view prefix, std::u16string_view text) {
  // Two apostrophes stand on each side: prefix "$" and text "1G" give ''$1G''.
  return ConversionError(Joined({u"''", prefix, text, u"'' is not a valid integer value"}));
}

ConversionError InvalidFloatError(std::u16string_view text) {
  return ConversionError(Joined({u"'", text, u"' is not a valid floating point value"}));
}

ConversionError FloatOverflowError() {
  return ConversionError(u"Floating point overflow");
}

}  // namespace convert
