// Formatting through btFormatClick on the window model: the data text becomes
// the formatted form of its compact text, or stays as it was, selected from its
// start through the second character of the first pair that is not two hex
// digits (counted as the text stands, separators included); nothing else in
// the window moves.

#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/frm_digital_tools.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/reference.h"

namespace {

// The controls are reached through pointers to members, so one loop compares them in both states;
// txtData is left out because formatting may change it. Only the texts are compared here, not the
// selections.
void CheckRestUnchanged(const analysis::WindowState& before, const analysis::WindowState& after) {
  const analysis::TextControl analysis::WindowState::*fields[] = {
      &analysis::WindowState::txtNote,   &analysis::WindowState::txtPos,
      &analysis::WindowState::txtSelect, &analysis::WindowState::txtTrueSelect,
      &analysis::WindowState::txt10,     &analysis::WindowState::txt10Tools,
      &analysis::WindowState::txt16Tools};
  for (const auto field : fields) {
    fuzz::Check((before.*field).Text() == (after.*field).Text(), "formatting touches only txtData");
  }
  // The caller puts a message in the panel before the click, so clearing it would be noticed as
  // well as showing another one.
  fuzz::Check(before.statusPanel2 == after.statusPanel2, "formatting shows no message");
}

}  // namespace

// Loads a text with a selection, clicks once, and compares the window with the reference's outcome
// and with a copy taken before the click.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  analysis::TFrmDigitalTools form;
  analysis::WindowState& state = form.State();
  const std::u16string text = input.Text(fuzz::kDataAlphabet, 96);
  const auto start = static_cast<int>(input.Below(text.size() + 1));
  // Start and length together never pass the end: with 5 code units and start 3, the length is 0
  // to 2.
  const auto length = static_cast<int>(input.Below(text.size() - start + 1));
  state.txtData.Load(text, start, length);
  state.txt10.Load(u"258");
  state.statusPanel2 = u"Floating point overflow";
  // This has to be a copy taken before the click, since state refers to the form's own window and
  // changes with it.
  const analysis::WindowState before = state;

  form.btFormatClick();

  const std::string detail = "data text " + fuzz::Escape(text);
  const analysis::TextControl& dataText = state.txtData;
  const analysis::TextChanges changes = state.txtData.TakeChanges();
  const support::FormatOutcome expected = support::ReferenceFormat(text);
  if (expected.formatted) {
    fuzz::CheckEqual(*expected.formatted, dataText.Text(), "the formatted text of " + detail);
    fuzz::Check(changes.text == (*expected.formatted != text), "a changed text is reported",
                detail);
    // Formatting a text that is already in its formatted form must leave the user's selection
    // alone, not only the characters.
    if (*expected.formatted == text) {
      fuzz::Check(dataText.SelStart() == start && dataText.SelLength() == length,
                  "an already formatted text keeps its selection", detail);
    }
  } else {
    fuzz::CheckEqual(text, dataText.Text(), "a failed formatting keeps " + detail);
    fuzz::Check(dataText.SelStart() == 0 && dataText.SelLength() == expected.failSelection,
                "the selection runs from 0 through the failing pair", detail);
    // The text flag must stay off here, because a failure moves the selection but leaves the
    // characters as they were.
    fuzz::Check(changes.selection && changes.scrollToSelectionEnd && !changes.text,
                "the failure's selection is reported and scrolled into view", detail);
  }
  // Holds for both outcomes; when formatting changed the text, this is the only check made on the
  // selection.
  fuzz::Check(
      dataText.SelStart() >= 0 && dataText.SelLength() >= 0 &&
          dataText.SelStart() + dataText.SelLength() <= static_cast<int>(dataText.Text().size()),
      "the selection lies within the text", detail);
  CheckRestUnchanged(before, state);
  return 0;
}
