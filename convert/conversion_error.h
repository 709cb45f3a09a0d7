#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace convert {

// The one failure of every conversion routine: it carries the message that the
// window shows, exactly, as UTF-16. what() gives the same message as UTF-8
// (a lone surrogate becomes U+FFFD there), built on its first call: a message
// may quote a text of many megabytes that nobody reads as UTF-8.
class ConversionError : public std::exception {
 public:
  explicit ConversionError(std::u16string message);

  const std::u16string& Message() const noexcept { return message_; }
  // Moves the message out, for a catcher that keeps it; Message() is empty
  // afterwards.
  std::u16string TakeMessage() noexcept { return std::move(message_); }
  // Not safe to call from two threads at once on one object.
  const char* what() const noexcept override;

 private:
  std::u16string message_;
  mutable std::optional<std::string> utf8_;
};

// Asked between the pieces of a long conversion (in the background); true
// ends it with ConversionStopped, since nobody wants its result any more.
using StopAsked = std::function<bool()>;

class ConversionStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "conversion stopped"; }
};

// Throws ConversionStopped when asked to stop.
void StopIfAsked(const StopAsked& stop);

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// What becomes of a byte that does not belong to a well-formed UTF-8
// sequence: U+FFFD, or its escape \xE9, which keeps apart names that differ
// only there (a file name is bytes, not always UTF-8).
enum class BadUtf8 { kReplace, kEscape };
// UTF-8 (such as a system's message or a file name) to UTF-16.
std::u16string FromUtf8(std::string_view text, BadUtf8 bad = BadUtf8::kReplace);

// "''%s'' is not a valid integer value"
ConversionError InvalidIntegerError(std::u16string_view text);
// The same message for the text `prefix` followed by `text`, built in one go.
ConversionError InvalidIntegerError(std::u16string_view prefix, std::u16string_view text);
// "'%s' is not a valid floating point value"
ConversionError InvalidFloatError(std::u16string_view text);
// "Floating point overflow"
ConversionError FloatOverflowError();

}  // namespace convert
