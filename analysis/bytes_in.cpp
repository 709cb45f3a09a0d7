// Bytes brought in from a file, standard input or the clipboard: their pairs
// and where they came from, and the two handlers that put them into the data
// text.

#include "analysis/bytes_in.h"

#include <algorithm>

#include "analysis/dump_text.h"
#include "analysis/frm_digital_tools.h"
#include "convert/conversion_error.h"

namespace analysis {
namespace {

std::u16string Label(std::u16string_view source, std::uint64_t count) {
  return std::u16string(source) + u"：" + convert::GroupedCount(count) + u" 字节";
}

// Bytes that come at once, written as pairs a piece at a time, asking `stop`
// between the pieces.
BytesIn Prepared(convert::ByteView bytes, std::u16string_view source,
                 const convert::StopAsked& stop) {
  constexpr std::size_t kPiece = std::size_t{1} << 18;
  PairsBuilder builder(bytes.size());
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    convert::StopIfAsked(stop);
    builder.Add(bytes.subspan(at, std::min(kPiece, bytes.size() - at)));
  }
  return std::move(builder).Finish(source);
}

}  // namespace

PairsBuilder::PairsBuilder(std::uint64_t expectedBytes) {
  // Room for the spaces that pasting may add on either side.
  pairs_.reserve(static_cast<std::size_t>(expectedBytes) * 3 + 2);
}

void PairsBuilder::Add(convert::ByteView bytes) {
  convert::AppendSpacedHex(pairs_, bytes);
  count_ += bytes.size();
}

BytesIn PairsBuilder::Finish(std::u16string_view source) && {
  BytesIn in;
  in.pairs = std::move(pairs_);
  in.count = count_;
  in.label = Label(source, count_);
  in.hint = in.label;
  return in;
}

BytesIn PairsBuilder::FromFile(std::u16string_view fileName, std::u16string_view path) && {
  BytesIn in = std::move(*this).Finish(fileName);
  in.hint += u"\n";
  in.hint += path;
  return in;
}

BytesIn PairsBuilder::FromStandardInput() && {
  return std::move(*this).Finish(u"标准输入");
}

BytesIn BytesFromFile(convert::ByteView bytes, std::u16string_view fileName,
                      std::u16string_view path) {
  PairsBuilder builder(bytes.size());
  builder.Add(bytes);
  return std::move(builder).FromFile(fileName, path);
}

BytesIn BytesFromStandardInput(convert::ByteView bytes) {
  return Prepared(bytes, u"标准输入", {});
}

BytesIn BytesFromDump(const convert::DumpBytes& dump, const convert::StopAsked& stop) {
  return Prepared(dump.bytes, convert::DumpReadingName(dump), stop);
}

BytesIn BytesFromClipboardData(convert::ByteView bytes, const convert::StopAsked& stop) {
  return Prepared(bytes, u"二进制数据", stop);
}

void TFrmDigitalTools::OpenBytes(BytesIn in) {
  state_.statusPanel0 = std::move(in.label);
  state_.statusPanel0Hint = std::move(in.hint);
  state_.txtData.SetText(std::move(in.pairs));
}

PastePlace PlaceForPaste(const TextControl& data) {
  return {data.SelStart(), data.SelLength(), data.Edits()};
}

// The pairs keep a space from the characters on either side, so that a data
// text of pairs stays one.
void TFrmDigitalTools::PasteBytes(BytesIn in, const PastePlace& at) {
  TextControl& data = state_.txtData;
  if (data.Edits() != at.edits) {
    throw convert::ConversionError(
        u"粘贴为十六进制的时候数据文本改变了，字节没有插入。请再粘贴一次。");
  }
  state_.statusPanel0 = std::move(in.label);
  state_.statusPanel0Hint = std::move(in.hint);
  if (in.count == 0) {
    return;
  }
  const std::u16string_view text = data.Text();
  const auto start = static_cast<std::size_t>(at.start);
  const std::size_t end = start + static_cast<std::size_t>(at.length);
  const bool spaceBefore = start > 0 && !IsDumpSeparator(text[start - 1]);
  const bool spaceAfter = end < text.size() && !IsDumpSeparator(text[end]);
  if (spaceBefore) {
    in.pairs.insert(in.pairs.begin(), u' ');
  }
  if (spaceAfter) {
    in.pairs.push_back(u' ');
  }
  data.LoadSelection(at.start, at.length);
  data.ReplaceSelection(std::move(in.pairs));
}

}  // namespace analysis
