/*
 * Parses JSON text into a tree of Value objects by recursive descent. Read runs a Reader over the
 * whole text: ReadValue looks at the first byte and hands over to the method for that kind, and
 * objects and arrays call it again for what they hold. The methods share one position, at_, which
 * moves through the text, and Peek doesn't check for the end, so a caller must have ruled that
 * out. The first error is thrown as Failure with its line and column, and Read turns it into its
 * result.
 */
#include "frames/fields/json_reader.h"

#include <cstdint>
#include <optional>

#include "convert/integer_text.h"

namespace frames::fields::json {
namespace {

using convert::UnsignedToDecimalText;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Thrown inside the reader only; Read turns it into its result.
struct Failure {
  ReadError error;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  Value Document() {
    // Skips a UTF-8 byte order mark, which some editors put at the start of a file and which is
    // not JSON space.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
      at_ = 3;
    }
    SkipSpace();
    if (AtEnd()) {
      Fail(u"文件是空的，没有 JSON 值");
    }
    Value value = ReadValue(0);
    SkipSpace();
    if (!AtEnd()) {
      Fail(u"JSON 值之后还有别的内容");
    }
    return value;
  }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return text_[at_]; }

  // The position of the byte `at_`, counted on from where it was last
  // asked for on this line (reading only moves forward).
  Position Here() const {
    // A new line has begun since the last count, so counting restarts at its first byte with
    // column 1.
    if (countedTo_ < lineStart_) {
      countedTo_ = lineStart_;
      column_ = 1;
    }
    // Every value asks for its position, so the count resumes where it stopped; starting over each
    // time would make a long file on one line take quadratic time. The three bytes of "温" add one
    // column.
    for (; countedTo_ < at_; ++countedTo_) {
      // A character's continuation bytes do not start a column.
      column_ += (static_cast<unsigned char>(text_[countedTo_]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return {line_, column_};
  }

  [[noreturn]] void Fail(std::u16string reason) const {
    throw Failure{{Here(), std::move(reason)}};
  }

  // Keeps the line count, so any step that may cross a line break has to go through here. Places
  // that add to at_ directly have already matched bytes that can't be one.
  void Advance() {
    if (text_[at_] == '\n') {
      ++line_;
      lineStart_ = at_ + 1;
    }
    ++at_;
  }

  void SkipSpace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) {
      Advance();
    }
  }

  // Checks only the word itself. In "truex" the word is accepted, and the x is then refused by
  // whoever expects a comma, a bracket or the end.
  void Expect(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) {
      Fail(u"这里应是 JSON 值（对象、数组、字符串、数、true、false 或 null）");
    }
    at_ += word.size();
  }

  Value ReadValue(int depth) {
    // Bounds the recursion, so deeply nested input gives an error instead of using up the stack.
    // The outermost value has depth 0.
    if (depth >= kMaxDepth) {
      Fail(u"嵌套太深");
    }
    Value value;
    value.where = Here();
    switch (Peek()) {
      case '{':
        value.kind = Value::Kind::kObject;
        ReadObject(value, depth);
        break;
      case '[':
        value.kind = Value::Kind::kArray;
        ReadArray(value, depth);
        break;
      case '"':
        value.kind = Value::Kind::kString;
        value.string = ReadString();
        break;
      case 't':
        Expect("true");
        value.kind = Value::Kind::kBool;
        value.boolean = true;
        break;
      case 'f':
        Expect("false");
        value.kind = Value::Kind::kBool;
        break;
      case 'n':
        // Sets no kind, so null keeps the one a new Value starts with.
        Expect("null");
        break;
      default:
        if (Peek() == '-' || IsDigit(Peek())) {
          value.kind = Value::Kind::kNumber;
          value.number = ReadNumber();
        } else {
          Fail(u"这里应是 JSON 值（对象、数组、字符串、数、true、false 或 null）");
        }
    }
    return value;
  }

  void ReadObject(Value& object, int depth) {
    Advance();  // {
    SkipSpace();
    if (!AtEnd() && Peek() == '}') {
      Advance();
      return;
    }
    for (;;) {
      SkipSpace();
      if (AtEnd() || Peek() != '"') {
        Fail(u"这里应是用双引号括起的键");
      }
      // Noted before the key is read, because a duplicate is found only after it, when Fail would
      // point past the key.
      const Position keyAt = Here();
      std::u16string key = ReadString();
      // With duplicates refused here, Find has just one possible answer for a key.
      if (object.Find(key) != nullptr) {
        throw Failure{{keyAt, u"键“" + key + u"”出现了两次"}};
      }
      SkipSpace();
      if (AtEnd() || Peek() != ':') {
        Fail(u"键之后应是冒号");
      }
      Advance();
      SkipSpace();
      if (AtEnd()) {
        Fail(u"文件在对象中间结束");
      }
      Value member = ReadValue(depth + 1);
      object.members.push_back({std::move(key), std::move(member)});
      SkipSpace();
      if (AtEnd()) {
        Fail(u"文件在对象中间结束，缺少 }");
      }
      if (Peek() == '}') {
        Advance();
        return;
      }
      if (Peek() != ',') {
        Fail(u"这里应是逗号或 }");
      }
      Advance();
    }
  }

  void ReadArray(Value& array, int depth) {
    Advance();  // [
    SkipSpace();
    if (!AtEnd() && Peek() == ']') {
      Advance();
      return;
    }
    // Another value must follow each comma, so "[1, ]" fails in ReadValue at the bracket.
    for (;;) {
      SkipSpace();
      if (AtEnd()) {
        Fail(u"文件在数组中间结束，缺少 ]");
      }
      array.items.push_back(ReadValue(depth + 1));
      SkipSpace();
      if (AtEnd()) {
        Fail(u"文件在数组中间结束，缺少 ]");
      }
      if (Peek() == ']') {
        Advance();
        return;
      }
      if (Peek() != ',') {
        Fail(u"这里应是逗号或 ]");
      }
      Advance();
    }
  }

  // Checks the grammar but returns the text as written, such as "-12.50e3", leaving the conversion
  // to the caller so that no digit is lost.
  std::string ReadNumber() {
    const std::size_t start = at_;
    if (Peek() == '-') {
      Advance();
    }
    if (AtEnd() || !IsDigit(Peek())) {
      Fail(u"负号之后应是数字");
    }
    // A leading 0 must stand alone before the point or exponent: 0.5 passes, 05 doesn't. Digits
    // then finds nothing more to take.
    if (Peek() == '0') {
      Advance();
      if (!AtEnd() && IsDigit(Peek())) {
        Fail(u"数不能以 0 开头");
      }
    }
    Digits();
    if (!AtEnd() && Peek() == '.') {
      Advance();
      if (AtEnd() || !IsDigit(Peek())) {
        Fail(u"小数点之后应是数字");
      }
      Digits();
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      Advance();
      if (!AtEnd() && (Peek() == '+' || Peek() == '-')) {
        Advance();
      }
      if (AtEnd() || !IsDigit(Peek())) {
        Fail(u"指数之后应是数字");
      }
      Digits();
    }
    return std::string(text_.substr(start, at_ - start));
  }

  void Digits() {
    while (!AtEnd() && IsDigit(Peek())) {
      Advance();
    }
  }

  // Four hex digits after \u.
  char16_t ReadEscapedUnit() {
    if (at_ + 4 > text_.size()) {
      Fail(u"\\u 之后应是四个十六进制数字");
    }
    int unit = 0;
    for (int k = 0; k < 4; ++k) {
      const int digit = HexValue(Peek());
      if (digit < 0) {
        Fail(u"\\u 之后应是四个十六进制数字");
      }
      // Each digit shifts the earlier ones up by four bits: "6e29" gives 0x6E29.
      unit = unit << 4 | digit;
      Advance();
    }
    return static_cast<char16_t>(unit);
  }

  // One UTF-8 character of a string, strictly: no overlong forms, no
  // surrogates, nothing past U+10FFFF.
  void ReadUtf8(std::u16string& out) {
    const auto lead = static_cast<unsigned char>(Peek());
    int count = 0;
    std::uint32_t code = 0;
    std::uint32_t least = 0;
    // The lead byte tells how many bytes follow and which of its own bits count. C0, C1 and F5
    // upwards start no valid character, nor does a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
      count = 1;
      code = lead & 0x1F;
      least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      count = 2;
      code = lead & 0x0F;
      least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      count = 3;
      code = lead & 0x07;
      least = 0x10000;
    } else {
      Fail(u"不是有效的 UTF-8 文本");
    }
    // The last byte of the character would lie at at_ + count, so that index must still be inside
    // the text.
    if (at_ + static_cast<std::size_t>(count) >= text_.size()) {
      Fail(u"不是有效的 UTF-8 文本");
    }
    for (int k = 1; k <= count; ++k) {
      const auto next = static_cast<unsigned char>(text_[at_ + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        Fail(u"不是有效的 UTF-8 文本");
      }
      code = code << 6 | (next & 0x3F);
    }
    // The smallest code for each length catches overlong forms the lead byte lets through, such as
    // E0 80 80. The position hasn't moved yet, so the error points to the start of the character.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      Fail(u"不是有效的 UTF-8 文本");
    }
    at_ += static_cast<std::size_t>(count) + 1;
    // Codes past 0xFFFF need two UTF-16 units. For U+1F600 the remainder is 0xF600, whose upper
    // ten bits 0x3D and lower ten 0x200 give D83D and DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }

  std::u16string ReadString() {
    Advance();  // "
    std::u16string out;
    for (;;) {
      if (AtEnd()) {
        Fail(u"字符串没有结束，缺少 \"");
      }
      const auto c = static_cast<unsigned char>(Peek());
      if (c == '"') {
        Advance();
        return out;
      }
      // Raw line breaks are refused too, so a string can't run on to the next line.
      if (c < 0x20) {
        Fail(u"字符串中的控制字符（如换行）必须写成转义序列");
      }
      if (c >= 0x80) {
        ReadUtf8(out);
        continue;
      }
      if (c != '\\') {
        out += static_cast<char16_t>(c);
        Advance();
        continue;
      }
      Advance();
      if (AtEnd()) {
        Fail(u"字符串没有结束，缺少 \"");
      }
      const char escape = Peek();
      Advance();
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          out += static_cast<char16_t>(escape);
          break;
        case 'b':
          out += u'\b';
          break;
        case 'f':
          out += u'\f';
          break;
        case 'n':
          out += u'\n';
          break;
        case 'r':
          out += u'\r';
          break;
        case 't':
          out += u'\t';
          break;
        case 'u':
          ReadEscapedCharacter(out);
          break;
        default:
          // The character after the backslash has already been passed, so the reader steps back
          // before it fails.
          --at_;
          Fail(u"无效的转义序列");
      }
    }
  }

  // A \u escape; a surrogate must come as a whole pair of escapes.
  void ReadEscapedCharacter(std::u16string& out) {
    const char16_t unit = ReadEscapedUnit();
    // A low half is valid only straight after a high one, where it is read below; met first, it
    // has no partner.
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      Fail(u"\\u 转义了半个代理对");
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (text_.substr(at_, 2) != "\\u") {
        Fail(u"\\u 转义了半个代理对");
      }
      at_ += 2;
      const char16_t low = ReadEscapedUnit();
      if (low < 0xDC00 || low > 0xDFFF) {
        Fail(u"\\u 转义了半个代理对");
      }
      out += unit;
      out += low;
      return;
    }
    out += unit;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::size_t lineStart_ = 0;
  // How far the current line has been counted and the column reached there. Mutable because Here
  // and Fail are const and only remember a result.
  mutable std::size_t countedTo_ = 0;
  mutable std::size_t column_ = 1;
};

}  // namespace

// Searches the members in order and gives null when the key is absent. The pointer leads into this
// value's members, so it lasts only while they are unchanged.
const Value* Value::Find(std::u16string_view key) const {
  for (const auto& [name, value] : members) {
    if (name == key) {
      return &value;
    }
  }
  return nullptr;
}

ReadResult Read(std::string_view utf8) {
  ReadResult result;
  try {
    // On failure the assignment never happens, so the result holds no value, and that is how
    // callers recognise an error.
    result.value = std::make_unique<Value>(Reader(utf8).Document());
  } catch (const Failure& failure) {
    result.error = failure.error;
  }
  return result;
}

std::u16string PositionText(const Position& where) {
  return u"第 " + UnsignedToDecimalText(where.line) + u" 行第 " +
         UnsignedToDecimalText(where.column) + u" 列";
}

}  // namespace frames::fields::json
