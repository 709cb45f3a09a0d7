#include "analysis/frm_digital_tools.h"

namespace analysis {

// Snaps a click to one whole value of the chosen type, starting at the pair the
// caret touches; only the space U+0020 separates pairs here.
void TFrmDigitalTools::txtDataClick() {
  if (state_.radioType == kString) {
    return;
  }
  TextControl& data = state_.txtData;
  const int p = data.SelStart();
  const std::u16string& text = data.Text();
  const int width = SelectionWidthForType();

  if (p == 0) {
    data.SetSelLength(width);
    return;
  }
  if (p == static_cast<int>(text.size())) {
    return;
  }
  const bool spaceBefore = text[static_cast<std::size_t>(p - 1)] == u' ';
  const bool spaceAfter = text[static_cast<std::size_t>(p)] == u' ';
  if (!spaceBefore && !spaceAfter) {
    data.SetSelStart(p - 1);
  } else if (!spaceBefore) {
    data.SetSelStart(p + 1);
  }
  data.SetSelLength(width);
}

}  // namespace analysis
