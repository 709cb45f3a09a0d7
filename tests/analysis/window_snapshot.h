#pragma once

#include <string>

#include "analysis/window_state.h"

namespace analysis::testing {

// The whole window state as plain values, so a test states what it expects of
// every field at once and a failure shows which fields differ.
struct Snapshot {
  std::u16string txtData;  // in the MarkedText notation
  // What the handler asked the view to do with txtData: "text", "selection",
  // "scroll" (to the selection's end), space-separated; empty for nothing.
  std::string txtDataRequests;
  std::u16string txtNote;
  int txtNoteSelStart = 0;
  int radioType = 0;
  int radioRev = 0;
  bool chkIsSign = false;
  std::u16string txtPos;
  std::u16string txtSelect;
  std::u16string txtTrueSelect;
  std::u16string txt10;
  std::u16string txt10Tools;
  std::u16string txt16Tools;
  std::u16string statusPanel0;
  std::u16string statusPanel0Hint;
  std::u16string statusPanel2;
  char16_t decimalSeparator = u'.';
};

// Takes txtData's pending change requests, so the next snapshot shows only
// what happened after this one.
Snapshot Snap(WindowState& state);

// One "name: value" line per field, UTF-8, invisibles shown as symbols.
std::string Describe(const Snapshot& snapshot);

}  // namespace analysis::testing
