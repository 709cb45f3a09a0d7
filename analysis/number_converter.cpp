/*
 * Converts between a typed decimal number and hex digits, in both directions, by the type chosen
 * in radioType. Each handler reads one edit box and fills the other, and both pass the hex through
 * ReorderBytes. A ConversionError skips the writes to the boxes and leaves its message in
 * statusPanel2.
 */
#include "analysis/frm_digital_tools.h"
#include "convert/digital_util.h"

namespace analysis {

void TFrmDigitalTools::btConv10to16Click() {
  const std::u16string& decimal = state_.txt10Tools.Text();
  if (decimal.empty()) {
    return;
  }
  try {
    std::u16string hex;
    switch (state_.radioType) {
      case kBit:
      case kByte:
      case kWord:
      case kDword:
        // Neither signed nor cut to the type: the value's own digits show.
        hex = convert::IntegerToHexText(convert::ParseInteger(decimal), HexDigitsForType());
        break;
      case kFloat:
        hex = convert::SingleToHex(
            convert::StoreSingle(convert::ParseFloat(decimal, state_.decimalSeparator)));
        break;
      default:
        break;
    }
    hex = ReorderBytes(std::move(hex));
    // Set before txt16Tools, because the next line moves `hex` away.
    state_.txtTrueSelect.SetText(hex);
    state_.txt16Tools.SetText(std::move(hex));
  } catch (convert::ConversionError& error) {
    state_.statusPanel2 = error.TakeMessage();
  }
}

void TFrmDigitalTools::btConv16to10Click() {
  if (state_.txt16Tools.Text().empty()) {
    return;
  }
  try {
    // Rearranged as typed, spaces included, like the selected digits are.
    const std::u16string hex = ReorderBytes(state_.txt16Tools.Text());
    std::u16string decimal;
    switch (state_.radioType) {
      case kBit:
      case kByte:
      case kWord:
      case kDword:
        // The sign is applied in this direction only, after the digits have become an integer.
        decimal = convert::IntegerToDecimalText(ApplySign(convert::HexToInt(hex)));
        break;
      case kFloat:
        decimal = convert::FloatToDisplayText(convert::StoreSingle(convert::HexToSingle(hex)),
                                              state_.decimalSeparator);
        break;
      // Any other type leaves `decimal` empty, so the result box is emptied rather than left
      // showing an older value.
      default:
        break;
    }
    state_.txt10Tools.SetText(std::move(decimal));
  } catch (convert::ConversionError& error) {
    state_.statusPanel2 = error.TakeMessage();
  }
}

void TFrmDigitalTools::txt10ToolsKeyPress(char16_t& key) {
  if (key == u'\r') {
    btConv10to16Click();
  }
}

}  // namespace analysis
