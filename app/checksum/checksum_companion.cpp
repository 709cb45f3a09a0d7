/*
 * Keeps the checksum window in step with the main window's data text. A selection or text change
 * stops the running job and restarts a zero-delay timer, whose timeout starts the work of the
 * current tab. The result returns through the runner's finished signal to ShowOutcome, which picks
 * the tab by the outcome's kind, not by what is current. The parameter search starts only on
 * request, never from a change or a tab switch. window_ and runner_ are null until the first Open
 * creates both.
 */
#include "app/checksum/checksum_companion.h"

#include "analysis/checksum/checksum_append.h"
#include "app/checksum/checksum_runner.h"
#include "app/checksum/checksum_window.h"
#include "app/digital_tools_window.h"
#include "textview/memo_view.h"
#include "textview/qt_text.h"

namespace app {
namespace {

ChecksumWindow::Tab TabOf(ChecksumOutcome::Kind kind) {
  switch (kind) {
    case ChecksumOutcome::Kind::kTable:
      return ChecksumWindow::kTableTab;
    case ChecksumOutcome::Kind::kFits:
      return ChecksumWindow::kFitsTab;
    case ChecksumOutcome::Kind::kParameters:
      return ChecksumWindow::kParametersTab;
  }
  // Reached only by a value outside the enumerators; with no default in the switch, a compiler can
  // warn about a new kind without a case.
  return ChecksumWindow::kTableTab;
}

}  // namespace

// The two progress callbacks use runner_ and window_, which are still null here, so progress_ may
// be started only after Open has run.
ChecksumCompanion::ChecksumCompanion(DigitalToolsWindow& window)
    : QObject(&window),
      main_(window),
      progress_([this] { return ProgressOf(*runner_); },
                [this](double fraction) { window_->ShowProgress(fraction); }) {
  // Each start() puts the single timeout off again until control returns to the event loop, so a
  // change that signals both text and selection leads to one Compute.
  refresh_.setSingleShot(true);
  refresh_.setInterval(0);
  connect(&refresh_, &QTimer::timeout, this, &ChecksumCompanion::Compute);
  main_.AddCompanionEntry(QStringLiteral("校验…"), QStringLiteral("actOpenChecksum"),
                          QKeySequence(Qt::CTRL | Qt::Key_K), [this] { Open(); });
  connect(&main_.DataText(), &textview::MemoView::selectionChanged, this,
          &ChecksumCompanion::SelectionOrTextChanged);
  connect(&main_, &DigitalToolsWindow::dataTextChanged, this,
          &ChecksumCompanion::SelectionOrTextChanged);
}

void ChecksumCompanion::Open() {
  if (window_ == nullptr) {
    window_ = new ChecksumWindow(&main_);
    runner_ = new ChecksumRunner(main_.State().txtData, this);
    connect(window_, &ChecksumWindow::tabChanged, this, &ChecksumCompanion::TabChanged);
    connect(window_, &ChecksumWindow::searchRequested, this, &ChecksumCompanion::Search);
    connect(window_, &ChecksumWindow::cancelRequested, this, &ChecksumCompanion::Cancel);
    connect(window_, &ChecksumWindow::appendRequested, this, &ChecksumCompanion::Append);
    connect(runner_, &ChecksumRunner::finished, this, &ChecksumCompanion::ShowOutcome);
    window_->PlaceBeside(main_);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
  // Comes after show(), because Compute does nothing for a window that isn't visible.
  Compute();
}

void ChecksumCompanion::SelectionOrTextChanged() {
  if (window_ == nullptr || !window_->isVisible()) {
    return;
  }
  // A new selection stops whatever runs, at once (the part it reads may be
  // gone); a search stays stopped, the table and 多帧识别 follow the selection.
  if (runner_->Running()) {
    // The kind is read before the stop, while there is still a running job to ask about.
    const bool searching = runner_->RunningKind() == ChecksumOutcome::Kind::kParameters;
    StopRunning();
    if (searching) {
      window_->ShowCancelled(
          ChecksumWindow::kParametersTab,
          QStringLiteral("选区或数据文本改变了，求参数已停止：点“求参数”重新开始"));
    }
  }
  if (window_->CurrentTab() != ChecksumWindow::kParametersTab) {
    // The tab shows at once that its old result no longer holds; the work itself waits for the
    // timer.
    window_->ShowRunning(window_->CurrentTab());
    refresh_.start();
  }
}

// Switching to the parameters tab leaves a running table or fits job alone, and its result still
// lands in its own tab.
void ChecksumCompanion::TabChanged() {
  if (window_->CurrentTab() != ChecksumWindow::kParametersTab) {
    Compute();
  }
}

void ChecksumCompanion::StopRunning() {
  runner_->Cancel();
  progress_.Stop();
}

void ChecksumCompanion::Compute() {
  // A direct call, from Open or TabChanged, also does the work of a pending refresh, which would
  // otherwise compute the same thing twice.
  refresh_.stop();
  if (window_ == nullptr || !window_->isVisible()) {
    return;
  }
  const ChecksumWindow::Tab tab = window_->CurrentTab();
  if (tab == ChecksumWindow::kParametersTab) {
    return;
  }
  // The runner holds one job, so another tab's job has to end here, and that tab is told, or it
  // would go on showing a running state. With a search running and the table tab chosen, the
  // parameters tab gets 已取消 and the table starts. A job of the same tab needs no message: the
  // runner's start cancels it.
  if (runner_->Running() && TabOf(runner_->RunningKind()) != tab) {
    const ChecksumWindow::Tab other = TabOf(runner_->RunningKind());
    StopRunning();
    window_->ShowCancelled(other, QStringLiteral("已取消"));
  }
  window_->ShowRunning(tab);
  // Has to precede the runner's start: StartFits can report a problem before it returns, and
  // ShowOutcome would then stop the progress before it was started, leaving it on.
  progress_.Start();
  if (tab == ChecksumWindow::kTableTab) {
    runner_->StartTable();
  } else {
    runner_->StartFits();
  }
}

void ChecksumCompanion::Search() {
  refresh_.stop();
  window_->ShowRunning(ChecksumWindow::kParametersTab);
  progress_.Start();
  runner_->StartParameters(window_->SearchWidth());
}

void ChecksumCompanion::Cancel() {
  if (!runner_->Running()) {
    return;
  }
  const ChecksumWindow::Tab tab = TabOf(runner_->RunningKind());
  StopRunning();
  window_->ShowCancelled(tab, tab == ChecksumWindow::kParametersTab
                                  ? QStringLiteral("已取消求参数")
                                  : QStringLiteral("已取消计算：选区改变时会重新计算"));
}

void ChecksumCompanion::ShowOutcome() {
  progress_.Stop();
  ChecksumOutcome outcome = runner_->TakeOutcome();
  const ChecksumWindow::Tab tab = TabOf(outcome.kind);
  // Checked first, since the runner fills in no table, fits or parameters when it reports a
  // problem.
  if (outcome.problem) {
    window_->ShowProblem(tab, textview::FromView(*outcome.problem));
    return;
  }
  switch (outcome.kind) {
    case ChecksumOutcome::Kind::kTable:
      window_->ShowTable(std::move(outcome.table));
      break;
    case ChecksumOutcome::Kind::kFits:
      window_->ShowFits(std::move(outcome.fits));
      break;
    case ChecksumOutcome::Kind::kParameters:
      // Only the parameters take the frames along; a fits outcome carries them too, but they are
      // dropped here.
      window_->ShowParameters(std::move(outcome.parameters), std::move(outcome.frames));
      break;
  }
}

void ChecksumCompanion::Append(int algorithm, int order) {
  std::optional<std::u16string> problem;
  // The handler writes problem by reference and it is read right after, so this relies on
  // RunHandler finishing the handler before it returns.
  main_.RunHandler([&](analysis::TFrmDigitalTools& form) {
    problem = analysis::AppendChecksum(form.State().txtData, static_cast<std::size_t>(algorithm),
                                       static_cast<analysis::CheckForm>(order));
  });
  // Done, the text and the selection changed, and the table follows them.
  if (problem) {
    window_->ShowMessage(textview::FromView(*problem));
  }
}

}  // namespace app
