#include <algorithm>
#include <iterator>
#include <string_view>

#include "analysis/frm_digital_tools.h"
#include "convert/digital_util.h"

namespace analysis {
namespace {

// Spaces are the only characters that do not count towards a byte position or
// a value's digits; line breaks and tabs do.
std::u16string WithoutSpaces(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  std::copy_if(text.begin(), text.end(), std::back_inserter(result),
               [](char16_t c) { return c != u' '; });
  return result;
}

}  // namespace

void TFrmDigitalTools::AnalyseSelection() {
  const TextControl& data = state_.txtData;
  if (data.SelLength() == 0) {
    return;
  }
  const std::u16string_view text = data.Text();
  const std::u16string_view before = text.substr(0, static_cast<std::size_t>(data.SelStart()));
  const std::u16string_view selected = text.substr(static_cast<std::size_t>(data.SelStart()),
                                                   static_cast<std::size_t>(data.SelLength()));

  state_.txtSelect.SetText(std::u16string(selected));

  const auto spacesBefore = std::count(before.begin(), before.end(), u' ');
  const auto countedBefore =
      static_cast<std::int32_t>(before.size() - static_cast<std::size_t>(spacesBefore));
  state_.txtPos.SetText(convert::IntegerToDecimalText(countedBefore / 2));

  state_.txtTrueSelect.SetText(ReorderBytes(WithoutSpaces(selected)));
  const std::u16string& digits = state_.txtTrueSelect.Text();

  try {
    std::u16string value;
    switch (state_.radioType) {
      case kBit:
        value = convert::IntToBin(convert::HexToInt(digits));
        break;
      case kByte:
      case kWord:
      case kDword:
        value = convert::IntegerToDecimalText(ApplySign(convert::HexToInt(digits)));
        break;
      case kFloat:
        value = convert::FloatToDisplayText(convert::HexToSingle(digits), state_.decimalSeparator);
        break;
      case kString:
        value = convert::HexToChars(digits);
        break;
      default:
        return;
    }
    state_.txt10.SetText(std::move(value));
  } catch (const convert::ConversionError& error) {
    state_.statusPanel2 = error.Message();
  }
}

void TFrmDigitalTools::txtDataMouseUp() {
  AnalyseSelection();
}
void TFrmDigitalTools::radioTypeClick() {
  AnalyseSelection();
}
void TFrmDigitalTools::radioRevClick() {
  AnalyseSelection();
}
void TFrmDigitalTools::chkIsSignClick() {
  AnalyseSelection();
}

}  // namespace analysis
