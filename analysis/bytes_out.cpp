/*
 * Reads bytes out of the data text and writes bytes in a chosen form. SelectedPart and PartToSave
 * name a range, DataTextBytes decodes the text of a range in slices and lets DataTextProblem judge
 * the outcome, and BytesAs turns bytes into text. The part's position travels with it, so that a
 * message can name the place in the whole data text.
 */
#include "analysis/bytes_out.h"

#include <utility>

#include "analysis/dump_bytes.h"
#include "analysis/dump_text.h"
#include "convert/conversion_error.h"
#include "convert/integer_text.h"
#include "convert/value_text.h"

namespace analysis {
namespace {

// Positions count from 0 in the code and from 1 in the message: offset 2 in a part that starts at
// 10 is reported as character 13.
std::u16string AtPosition(std::size_t position, std::u16string_view reason) {
  return u"数据文本的第 " + convert::GroupedCount(position + 1) + u" 个字符" +
         std::u16string(reason);
}

// The character quoted whole, also a surrogate pair.
std::u16string Shown(std::u16string_view text, std::size_t at) {
  return u"“" + convert::CharacterName(text, at) + u"”";
}

}  // namespace

std::optional<std::u16string> DataTextProblem(std::u16string_view part, std::size_t position,
                                              const DumpBytes& read) {
  // The character that stopped the reading is reported first when a lone digit was found as well.
  if (read.stopAt) {
    return AtPosition(position + *read.stopAt, Shown(part, *read.stopAt) + u"不是十六进制数字");
  }
  if (read.oddDigitAt) {
    return AtPosition(position + *read.oddDigitAt,
                      Shown(part, *read.oddDigitAt) + u"是落单的半个字节");
  }
  return std::nullopt;
}

convert::Bytes DataTextBytes(std::u16string_view part, std::size_t position,
                             const convert::StopAsked& stop) {
  constexpr std::size_t kSlice = std::size_t{1} << 20;
  DumpDecoder decoder;
  // The decoder keeps its place between slices, so a stop can be asked for before each one.
  // Problems are judged only after the loop, once Finish has given the whole result.
  while (!decoder.Done(part)) {
    convert::StopIfAsked(stop);
    decoder.Continue(part, decoder.Position() + kSlice);
  }
  DumpBytes read = decoder.Finish();
  if (const std::optional<std::u16string> problem = DataTextProblem(part, position, read)) {
    throw convert::ConversionError(*problem);
  }
  return std::move(read.bytes);
}

std::u16string BytesAs(CopyForm form, convert::ByteView bytes, const convert::StopAsked& stop) {
  switch (form) {
    case CopyForm::kCompactHex:
      return convert::CompactHexText(bytes, stop);
    case CopyForm::kCArray:
      return convert::CArrayText(bytes, stop);
    case CopyForm::kPythonBytes:
      return convert::PythonBytesText(bytes, stop);
    case CopyForm::kBase64:
      return convert::Base64Text(bytes, stop);
  }
  return {};
}

DataPart SelectedPart(const TextControl& data) {
  return {static_cast<std::size_t>(data.SelStart()), static_cast<std::size_t>(data.SelLength())};
}

DataPart PartToSave(const TextControl& data) {
  if (data.SelLength() == 0) {
    return {0, data.Text().size()};
  }
  return SelectedPart(data);
}

}  // namespace analysis
