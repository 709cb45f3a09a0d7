#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/bytes_in.h"
#include "analysis/window_state.h"

namespace analysis {

// The logic half of the window: its event handlers and the operations they
// share, working on WindowState only. The view loads the widgets into State(),
// calls one handler, then applies what changed.
class TFrmDigitalTools {
 public:
  WindowState& State() { return state_; }
  const WindowState& State() const { return state_; }

  // Event handlers, one per bound event.
  void txtDataClick();
  void txtDataMouseUp();
  void radioTypeClick();
  void radioRevClick();
  void chkIsSignClick();
  void btFormatClick();
  void btConv10to16Click();
  void btConv16to10Click();
  void txt10ToolsKeyPress(char16_t& key);
  void btSearchClick();
  void btAddClick();

  // Bytes from a file or standard input replace the data text; bytes from
  // the clipboard replace the part that was selected when the paste started.
  // Panel 0 says where they came from. A data text edited meanwhile takes
  // no bytes: the paste throws ConversionError saying so.
  void OpenBytes(BytesIn in);
  void PasteBytes(BytesIn in, const PastePlace& at);

  // Value options; read the state, change nothing, never fail.
  int HexDigitsForType() const;
  int SelectionWidthForType() const;
  std::int32_t ApplySign(std::int32_t value) const;
  std::u16string ReorderBytes(std::u16string text) const;

  // 1-based position of the first non-hex character, or -1.
  static int FindNonHexChar(std::u16string_view text);

 private:
  void AnalyseSelection();
  // The formatted text, or none after selecting the data text from its start
  // through the failing pair.
  std::optional<std::u16string> FormatHexText(std::u16string_view text);

  WindowState state_;
};

}  // namespace analysis
