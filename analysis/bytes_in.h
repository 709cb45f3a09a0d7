#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/text_control.h"
#include "convert/byte_text.h"
#include "convert/dump_text.h"

namespace analysis {

// Bytes on their way into the data text, made ready off the window's thread.
struct BytesIn {
  std::u16string pairs;  // as 格式化 writes them: "01 03 1F"
  std::uint64_t count = 0;
  std::u16string label;  // for panel 0: "xxd：1,024 字节"
  std::u16string hint;   // its tooltip: the label, then a file's full path
};

// The pairs of bytes that come in pieces, as a file or a stream is read, so
// that the bytes are never all held at once.
class PairsBuilder {
 public:
  explicit PairsBuilder(std::uint64_t expectedBytes = 0);
  void Add(convert::ByteView bytes);
  std::uint64_t Count() const { return count_; }
  BytesIn FromFile(std::u16string_view fileName, std::u16string_view path) &&;
  BytesIn FromStandardInput() &&;
  // The label names the source.
  BytesIn Finish(std::u16string_view source) &&;

 private:
  std::u16string pairs_;
  std::uint64_t count_ = 0;
};

// Where 粘贴为十六进制 puts its bytes: the selection when it started, in the
// data text as it was then. A click elsewhere while the clipboard is read
// moves the selection, not the paste.
struct PastePlace {
  int start = 0;
  int length = 0;
  std::uint64_t edits = 0;  // the data text's Edits() then
};
PastePlace PlaceForPaste(const TextControl& data);

// A file's bytes: the label names the file, the hint adds its path.
BytesIn BytesFromFile(convert::ByteView bytes, std::u16string_view fileName,
                      std::u16string_view path);
// Bytes read from standard input.
BytesIn BytesFromStandardInput(convert::ByteView bytes);
// A dump read from the clipboard's text: the label names its form, with its
// words or packets ("hexdump（16 位小端字）：1,024 字节"). The pairs of 64 MiB
// take a while: `stop` is asked between pieces of them, and ends the work
// with ConversionStopped when told to.
BytesIn BytesFromDump(const convert::DumpBytes& dump, const convert::StopAsked& stop = {});
// The clipboard's binary data (application/octet-stream), the same way.
BytesIn BytesFromClipboardData(convert::ByteView bytes, const convert::StopAsked& stop = {});

}  // namespace analysis
