// The companion window 查找数值, bound to the main window.

#include <string_view>

#include "analysis/dump_bytes.h"
#include "analysis/value_search/value_search.h"
#include "app/digital_tools_window.h"
#include "app/radio_group.h"
#include "app/value_search/value_search_runner.h"
#include "app/value_search/value_search_window.h"
#include "app/work_progress.h"
#include "convert/conversion_error.h"
#include "convert/value_text.h"
#include "textview/memo_view.h"
#include "textview/qt_text.h"

namespace app {

// The window, runner and progress watch are created together on the first call and reused
// afterwards, so the signals are connected only once. Later calls just bring the window back to
// the front.
void DigitalToolsWindow::OpenValueSearch() {
  if (valueSearch_ == nullptr) {
    valueSearch_ = new ValueSearchWindow(this);
    // The version comes through a callback, so the runner gets the one current when it asks, not
    // the one at creation.
    valueRunner_ = new ValueSearchRunner(
        logic_.State().txtData, [this] { return txtData->Model().TextVersion(); }, this);
    valueProgress_ =
        new ProgressWatch([this] { return ProgressOf(*valueRunner_); },
                          [this](double fraction) { valueSearch_->ShowProgress(fraction); }, this);
    connect(valueSearch_, &ValueSearchWindow::searchRequested, this,
            &DigitalToolsWindow::StartValueSearch);
    connect(valueSearch_, &ValueSearchWindow::cancelRequested, this,
            &DigitalToolsWindow::CancelValueSearch);
    connect(valueSearch_, &ValueSearchWindow::hitChosen, this, &DigitalToolsWindow::ChooseValueHit);
    connect(valueSearch_, &ValueSearchWindow::stopCharacterChosen, this,
            &DigitalToolsWindow::SelectStopCharacter);
    connect(valueRunner_, &ValueSearchRunner::finished, this,
            &DigitalToolsWindow::ShowValueSearchOutcome);
    valueSearch_->SetDecimalSeparator(logic_.State().decimalSeparator);
    valueSearch_->PlaceBeside(*this);
  }
  valueSearch_->show();
  valueSearch_->raise();
  valueSearch_->activateWindow();
  valueSearch_->FocusValue();
}

// The value is parsed and the query built before anything starts, so a bad value ends in a message
// and no search.
void DigitalToolsWindow::StartValueSearch() {
  analysis::ValueQuery query;
  try {
    const convert::ValueText value = convert::ParseValueText(
        textview::ViewOf(valueSearch_->ValueText()), logic_.State().decimalSeparator);
    query = analysis::BuildValueQuery(value, valueSearch_->Families());
  } catch (const convert::ConversionError& error) {
    // A search still running is for the value before: it must not come back
    // over this message.
    if (valueRunner_->Running()) {
      CancelValueSearch();
    }
    // Comes after the cancelling, whose ShowCancelled would otherwise follow the error message.
    valueSearch_->ShowError(textview::FromView(error.Message()));
    return;
  }
  valueSearch_->ShowRunning(true);
  valueProgress_->Start();
  valueRunner_->Start(std::move(query));
}

void DigitalToolsWindow::CancelValueSearch() {
  valueRunner_->Cancel();
  valueProgress_->Stop();
  valueSearch_->ShowCancelled();
}

void DigitalToolsWindow::ShowValueSearchOutcome() {
  valueProgress_->Stop();
  const ValueSearchOutcome outcome = valueRunner_->TakeOutcome();
  const std::u16string_view text = logic_.State().txtData.Text();
  // Hits are positions in the text that was searched. If the text has changed since, they could
  // point at other characters, so the outcome is dropped before anything is placed.
  if (outcome.textVersion != txtData->Model().TextVersion()) {
    valueSearch_->MarkStale();
    return;
  }
  analysis::PlacedHits placed = analysis::PlaceHits(text, *outcome.dump, outcome.result);
  ValueSearchView view;
  view.total = outcome.result.total;
  view.listed = std::move(placed.listed);
  view.groups = std::move(placed.groups);
  view.bytes = outcome.dump->bytes.size();
  view.stopAt = outcome.dump->stopAt;
  view.oddDigitAt = outcome.dump->oddDigitAt;
  // Kept for SelectStopCharacter. It is assigned even when empty, so that a stop from an earlier
  // search does not linger; the length counts only while a position is set.
  valueStopAt_ = outcome.dump->stopAt;
  if (valueStopAt_) {
    view.stopCharacter = textview::FromView(convert::CharacterName(text, *valueStopAt_));
    valueStopLength_ = analysis::CharacterLength(text, *valueStopAt_);
  }
  valueSearch_->ShowResults(std::move(view));
}

// Rows of a stale list no longer match the text, so choosing one does nothing.
void DigitalToolsWindow::ChooseValueHit(int row) {
  if (valueSearch_->Stale()) {
    return;
  }
  const ListedHit hit = valueSearch_->HitAt(row);
  // A hit the window can read itself takes its options, quietly; the
  // analysis then runs once on its characters, as a drag released in the
  // text is analysed (no snapping).
  if (const auto choice = analysis::ChoiceForHit(hit.hit, radioRev->ItemIndex())) {
    SetOptionsQuietly(*choice);
  }
  // The options are set by now, so the one analysis already uses them. The lambda holds its own
  // copy of the span.
  RunAnalysingHandler([span = hit.span](analysis::TFrmDigitalTools& form) {
    analysis::SelectSpan(form.State().txtData, span.selStart, span.selLength);
    form.txtDataMouseUp();
  });
}

// Only selects the character: unlike a chosen hit, it does not call txtDataMouseUp.
void DigitalToolsWindow::SelectStopCharacter() {
  if (valueSearch_->Stale() || !valueStopAt_) {
    return;
  }
  RunHandler([this](analysis::TFrmDigitalTools& form) {
    analysis::SelectSpan(form.State().txtData, *valueStopAt_, valueStopLength_);
  });
}

// May run before the search window was ever opened. The three objects are created together, so
// testing the runner covers them all. Marking the list stale then blocks ChooseValueHit and
// SelectStopCharacter, whose positions belong to the old text.
void DigitalToolsWindow::DataTextChanged() {
  emit dataTextChanged();
  if (valueRunner_ == nullptr) {
    return;
  }
  valueRunner_->DataChanged();
  valueProgress_->Stop();
  valueSearch_->MarkStale();
}

}  // namespace app
