// Reading dump text in any form: it never crashes or hangs; it reads bytes or
// throws DumpTextError at a line and column inside the text; and the bytes it
// reads, written back as plain hex (as 粘贴为十六进制 inserts them), as a C
// array and as a Python bytes literal, read again to the same bytes.
//
// The input is the text itself, one byte a code unit, so that real dumps
// serve as seeds; 0xFF takes the next two bytes as one code unit, for the
// characters beyond Latin-1.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/byte_text.h"
#include "convert/dump_text.h"
#include "fuzz/check.h"

namespace {

// Small, so that a "*" or an address far away cannot ask for much memory.
constexpr std::size_t kMaxBytes = 1 << 16;

std::u16string TextOf(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t index = 0; index < size; ++index) {
    if (data[index] == 0xFF && index + 2 < size) {
      text.push_back(static_cast<char16_t>(data[index + 1] << 8 | data[index + 2]));
      index += 2;
    } else {
      text.push_back(data[index]);
    }
  }
  return text;
}

void CheckReadsBack(const std::u16string& written, convert::DumpForm form,
                    const convert::Bytes& bytes, const char* what, const std::string& detail) {
  convert::DumpBytes again;
  try {
    again = convert::ReadDumpText(written, kMaxBytes);
  } catch (const convert::DumpTextError& error) {
    fuzz::Fail(what, detail + ": " + fuzz::Escape(error.Message()));
  }
  fuzz::Check(again.bytes == bytes, what, detail);
  // Plain hex of no bytes is the empty text; every other writing names its form.
  fuzz::Check(again.form == form, what, detail + " (the form)");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = TextOf(data, size);
  const std::string detail = "text " + fuzz::Escape(text);
  convert::DumpBytes read;
  try {
    read = convert::ReadDumpText(text, kMaxBytes);
  } catch (const convert::DumpTextError& error) {
    // The line's start, and its length up to (not counting) its LF.
    std::size_t start = 0;
    for (std::size_t line = 1; line < error.Line(); ++line) {
      start = text.find(u'\n', start);
      fuzz::Check(start != std::u16string::npos, "the error's line is in the text", detail);
      ++start;
    }
    const std::size_t length = std::min(text.find(u'\n', start), text.size()) - start;
    fuzz::Check(error.Column() >= 1 && error.Column() <= length + 1,
                "the error's column is in its line", detail);
    fuzz::Check(error.Message().starts_with(u"第 "), "the message says where", detail);
    return 0;
  }
  fuzz::Check(read.bytes.size() <= kMaxBytes, "no more bytes than the limit", detail);
  CheckReadsBack(convert::SpacedHexText(read.bytes), convert::DumpForm::kPlainHex, read.bytes,
                 "plain hex reads back", detail);
  CheckReadsBack(convert::CArrayText(read.bytes), convert::DumpForm::kByteArray, read.bytes,
                 "a C array reads back", detail);
  CheckReadsBack(convert::PythonBytesText(read.bytes), convert::DumpForm::kBytesLiteral, read.bytes,
                 "a Python bytes literal reads back", detail);
  return 0;
}
