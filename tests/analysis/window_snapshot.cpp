/*
 * Turns the window's state into a plain value and that value into text, so a test can compare
 * everything a handler may have touched at once. Snap copies the state field by field into a
 * Snapshot, folding text and selection of txtData into one marked string. Describe then renders a
 * Snapshot as labelled lines, and the fixture compares those strings, so a field missing from
 * either step goes unchecked.
 */
#include "tests/analysis/window_snapshot.h"

#include <sstream>

#include "convert/conversion_error.h"
#include "tests/analysis/marked_text.h"

namespace analysis::testing {
namespace {

// Names the set flags in fixed order, separated by single spaces: text and scrollToSelectionEnd
// give "text scroll", no flags give an empty string.
std::string Requests(const TextChanges& changes) {
  std::string out;
  const auto add = [&out](bool on, const char* name) {
    if (on) {
      out += out.empty() ? "" : " ";
      out += name;
    }
  };
  add(changes.text, "text");
  add(changes.selection, "selection");
  add(changes.scrollToSelectionEnd, "scroll");
  return out;
}

std::string Quoted(const std::u16string& text) {
  // The quotes make an empty text or a trailing space visible in a failure message.
  return "\"" + convert::ToUtf8(ShowInvisibles(text)) + "\"";
}

}  // namespace

Snapshot Snap(WindowState& state) {
  Snapshot s;
  s.txtData =
      FormatMarked(state.txtData.Text(), state.txtData.SelStart(), state.txtData.SelLength());
  // Needs the mutable state reference, unlike a plain read, because the pending requests are taken
  // from the control.
  s.txtDataRequests = Requests(state.txtData.TakeChanges());
  s.txtNote = state.txtNote.Text();
  s.txtNoteSelStart = state.txtNote.SelStart();
  s.radioType = state.radioType;
  s.radioRev = state.radioRev;
  s.chkIsSign = state.chkIsSign;
  s.txtPos = state.txtPos.Text();
  s.txtSelect = state.txtSelect.Text();
  s.txtTrueSelect = state.txtTrueSelect.Text();
  s.txt10 = state.txt10.Text();
  s.txt10Tools = state.txt10Tools.Text();
  s.txt16Tools = state.txt16Tools.Text();
  s.statusPanel0 = state.statusPanel0;
  s.statusPanel0Hint = state.statusPanel0Hint;
  s.statusPanel2 = state.statusPanel2;
  s.decimalSeparator = state.decimalSeparator;
  return s;
}

std::string Describe(const Snapshot& s) {
  std::ostringstream out;
  // One field per line lets a failed string comparison point to the field that differs.
  out << "txtData: " << Quoted(s.txtData) << "\n"
      << "txtData requests: " << s.txtDataRequests << "\n"
      << "txtNote: " << Quoted(s.txtNote) << " caret " << s.txtNoteSelStart << "\n"
      << "radioType: " << s.radioType << "\n"
      << "radioRev: " << s.radioRev << "\n"
      << "chkIsSign: " << s.chkIsSign << "\n"
      << "txtPos: " << Quoted(s.txtPos) << "\n"
      << "txtSelect: " << Quoted(s.txtSelect) << "\n"
      << "txtTrueSelect: " << Quoted(s.txtTrueSelect) << "\n"
      << "txt10: " << Quoted(s.txt10) << "\n"
      << "txt10Tools: " << Quoted(s.txt10Tools) << "\n"
      << "txt16Tools: " << Quoted(s.txt16Tools) << "\n"
      << "statusPanel0: " << Quoted(s.statusPanel0) << "\n"
      << "statusPanel0Hint: " << Quoted(s.statusPanel0Hint) << "\n"
      << "statusPanel2: " << Quoted(s.statusPanel2) << "\n"
      << "decimalSeparator: " << Quoted(std::u16string(1, s.decimalSeparator)) << "\n";
  return out.str();
}

}  // namespace analysis::testing
