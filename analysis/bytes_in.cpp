// Bytes brought in from a file, standard input or the clipboard: their pairs
// and where they came from, and the two handlers that put them into the data
// text.

#include "analysis/bytes_in.h"

#include "analysis/dump_text.h"
#include "analysis/frm_digital_tools.h"

namespace analysis {
namespace {

BytesIn Prepared(convert::ByteView bytes, std::u16string_view source) {
  BytesIn in;
  in.pairs = convert::SpacedHexText(bytes);
  in.count = bytes.size();
  in.label = std::u16string(source) + u"：" + convert::GroupedCount(bytes.size()) + u" 字节";
  in.hint = in.label;
  return in;
}

}  // namespace

BytesIn BytesFromFile(convert::ByteView bytes, std::u16string_view fileName,
                      std::u16string_view path) {
  BytesIn in = Prepared(bytes, fileName);
  in.hint += u"\n";
  in.hint += path;
  return in;
}

BytesIn BytesFromStandardInput(convert::ByteView bytes) {
  return Prepared(bytes, u"标准输入");
}

BytesIn BytesFromDump(const convert::DumpBytes& dump) {
  return Prepared(dump.bytes, convert::DumpFormName(dump.form));
}

BytesIn BytesFromClipboardData(convert::ByteView bytes) {
  return Prepared(bytes, u"二进制数据");
}

void TFrmDigitalTools::OpenBytes(BytesIn in) {
  state_.statusPanel0 = std::move(in.label);
  state_.statusPanel0Hint = std::move(in.hint);
  state_.txtData.SetText(std::move(in.pairs));
}

// The pairs keep a space from the characters on either side, so that a data
// text of pairs stays one.
void TFrmDigitalTools::PasteBytes(BytesIn in) {
  state_.statusPanel0 = std::move(in.label);
  state_.statusPanel0Hint = std::move(in.hint);
  if (in.count == 0) {
    return;
  }
  TextControl& data = state_.txtData;
  const std::u16string_view text = data.Text();
  const auto start = static_cast<std::size_t>(data.SelStart());
  const std::size_t end = start + static_cast<std::size_t>(data.SelLength());
  const bool spaceBefore = start > 0 && !IsDumpSeparator(text[start - 1]);
  const bool spaceAfter = end < text.size() && !IsDumpSeparator(text[end]);
  if (spaceBefore) {
    in.pairs.insert(in.pairs.begin(), u' ');
  }
  if (spaceAfter) {
    in.pairs.push_back(u' ');
  }
  data.ReplaceSelection(std::move(in.pairs));
}

}  // namespace analysis
