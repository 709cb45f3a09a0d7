#pragma once

#include <exception>
#include <string>

namespace convert {

// The one failure of every conversion routine: it carries the message that the
// window shows, exactly, as UTF-16. what() gives the same message as UTF-8
// (a lone surrogate becomes U+FFFD there).
class ConversionError : public std::exception {
 public:
  explicit ConversionError(std::u16string message);

  const std::u16string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::u16string message_;
  std::string utf8_;
};

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);

// "''%s'' is not a valid integer value"
ConversionError InvalidIntegerError(std::u16string_view text);
// "'%s' is not a valid floating point value"
ConversionError InvalidFloatError(std::u16string_view text);
// "Floating point overflow"
ConversionError FloatOverflowError();

}  // namespace convert
