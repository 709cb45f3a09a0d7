#include <algorithm>
#include <cstdint>
#include <string_view>

#include "analysis/frm_digital_tools.h"
#include "convert/digital_util.h"

namespace analysis {
namespace {

// Counts in blocks whose count fits a 16-bit lane, so that the compiler keeps
// the inner loop in vector registers: a click near the end of a dump of many
// megabytes counts everything in front of it.
std::size_t CountSpaces(std::u16string_view text) {
  constexpr std::size_t kBlock = 256;
  std::size_t total = 0;
  std::size_t index = 0;
  for (; index + kBlock <= text.size(); index += kBlock) {
    std::uint16_t inBlock = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
      inBlock += static_cast<std::uint16_t>(text[index + k] == u' ');
    }
    total += inBlock;
  }
  for (; index < text.size(); ++index) {
    total += static_cast<std::size_t>(text[index] == u' ');
  }
  return total;
}

// Spaces are the only characters that do not count towards a byte position or
// a value's digits; line breaks and tabs do. Sized once and filled without a
// branch per character: the selection may be a whole dump.
std::u16string WithoutSpaces(std::u16string_view text) {
  const std::size_t kept = text.size() - CountSpaces(text);
  // One unit of room behind the kept ones takes the writes of trailing spaces.
  std::u16string result(kept + 1, u'\0');
  char16_t* out = result.data();
  std::size_t at = 0;
  for (const char16_t c : text) {
    out[at] = c;
    at += static_cast<std::size_t>(c != u' ');
  }
  result.resize(kept);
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

  const auto countedBefore = static_cast<std::int32_t>(before.size() - CountSpaces(before));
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
  } catch (convert::ConversionError& error) {
    // The message may quote the whole selection: moved, not copied.
    state_.statusPanel2 = error.TakeMessage();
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
