#pragma once

#include <QObject>
#include <QTimer>

#include "app/work_progress.h"

namespace app {

class ChecksumRunner;
class ChecksumWindow;
class DigitalToolsWindow;

// Binds the companion window 校验 to the main window: its entry 校验… in the
// data text's menu and Ctrl+K; while it is open it follows the data text's
// selection and edits (the table and 多帧识别 are computed again, a running
// 求参数 stops); 添加校验 runs through the main window as one handler.
class ChecksumCompanion : public QObject {
  Q_OBJECT

 public:
  explicit ChecksumCompanion(DigitalToolsWindow& window);

 private:
  void Open();
  void SelectionOrTextChanged();
  void TabChanged();
  // Computes what the current tab shows, stopping whatever runs.
  void Compute();
  void Search();
  void Cancel();
  void StopRunning();
  void ShowOutcome();
  void Append(int algorithm, int order);

  DigitalToolsWindow& main_;
  ChecksumWindow* window_ = nullptr;  // created when first opened, hidden when closed
  ChecksumRunner* runner_ = nullptr;
  QTimer refresh_;  // one computation for the signals of one change
  ProgressWatch progress_;
};

}  // namespace app
