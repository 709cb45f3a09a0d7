#include "app/bytes/background_job.h"

#include <mutex>
#include <new>

#include <QCursor>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

#include "convert/conversion_error.h"

namespace app {
namespace {

// Work that ends sooner shows nothing; past it, the user sees that the
// window is busy and how to stop it.
constexpr int kBusyDelayMs = 200;
constexpr int kProgressStepMs = 50;
constexpr int kProgressRange = 1000;

}  // namespace

// What the worker shares with the job; it outlives the job when the worker
// is left to end by itself.
struct BackgroundJob::Shared {
  JobControl control;
  std::mutex mutex;
  BackgroundJob* job = nullptr;  // none once the job has gone
};

BackgroundJob::BackgroundJob(QWidget* window, Request request)
    : QObject(window),
      window_(window),
      label_(std::move(request.label)),
      committedLabel_(std::move(request.committedLabel)),
      waitsForWork_(request.waitsForWork),
      failed_(std::move(request.failed)),
      shared_(std::make_shared<Shared>()) {
  shared_->job = this;
  delay_.setSingleShot(true);
  connect(&delay_, &QTimer::timeout, this, &BackgroundJob::ShowBusy);
  connect(&progressTimer_, &QTimer::timeout, this, &BackgroundJob::ShowProgress);
}

BackgroundJob* BackgroundJob::Start(QWidget* window, Request request) {
  Work work = std::move(request.work);
  auto* job = new BackgroundJob(window, std::move(request));
  job->delay_.start(kBusyDelayMs);
  job->worker_ = std::thread([shared = job->shared_, work = std::move(work)] {
    Finish finish;
    QString error;
    try {
      finish = work(shared->control);
    } catch (const convert::ConversionStopped&) {
      // Cancelled: nothing to apply.
    } catch (const convert::ConversionError& caught) {
      error = QString::fromStdU16String(caught.Message());
    } catch (const std::bad_alloc&) {
      error = QStringLiteral("内存不足");
    } catch (const std::exception& caught) {
      error = QString::fromUtf8(caught.what());
    }
    // The job cannot go while the result is posted to it; once it has gone,
    // the result is dropped here, off the window's thread.
    const std::lock_guard lock(shared->mutex);
    if (BackgroundJob* owner = shared->job) {
      QMetaObject::invokeMethod(
          owner, [owner, finish = std::move(finish), error] { owner->Complete(finish, error); },
          Qt::QueuedConnection);
    }
  });
  return job;
}

BackgroundJob::~BackgroundJob() {
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->job = nullptr;
  }
  shared_->control.Cancel();
  if (worker_.joinable()) {
    if (waitsForWork_) {
      worker_.join();
    } else {
      worker_.detach();
    }
  }
  StopShowingBusy();
}

void BackgroundJob::Cancel() {
  if (!active_) {
    return;
  }
  if (!shared_->control.Cancel()) {
    // Past the point of no return: the work finishes, and says so.
    cancelRefused_ = true;
    if (dialog_ != nullptr) {
      dialog_->setLabelText(committedLabel_);
      dialog_->findChild<QPushButton*>()->setEnabled(false);
    }
    return;
  }
  if (waitsForWork_) {
    // It ends when the work has stopped and taken back what it began.
    if (dialog_ != nullptr) {
      dialog_->setLabelText(QStringLiteral("正在取消…"));
      dialog_->findChild<QPushButton*>()->setEnabled(false);
    }
    return;
  }
  End(JobOutcome::kCancelled);
  if (worker_.joinable()) {
    worker_.detach();
  }
  deleteLater();
}

void BackgroundJob::ShowProgressNow(const QString& label) {
  label_ = label;
  if (dialog_ == nullptr) {
    delay_.stop();
    ShowBusy();
  } else if (!shared_->control.Cancelled() && !cancelRefused_) {
    dialog_->setLabelText(label);
  }
}

void BackgroundJob::ShowBusy() {
  if (!active_ || dialog_ != nullptr) {
    return;
  }
  QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  cursorShown_ = true;
  dialog_ = new QProgressDialog(label_, QStringLiteral("取消"), 0, kProgressRange, window_);
  dialog_->setObjectName(QStringLiteral("JobProgress"));
  dialog_->setWindowTitle(window_->windowTitle());
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setMinimumDuration(0);
  // The dialog would hide itself on 取消; whether it goes is the job's call.
  disconnect(dialog_, &QProgressDialog::canceled, dialog_, &QProgressDialog::cancel);
  connect(dialog_, &QProgressDialog::canceled, this, &BackgroundJob::Cancel);
  ShowProgress();
  dialog_->show();
  progressTimer_.start(kProgressStepMs);
}

void BackgroundJob::ShowProgress() {
  if (dialog_ == nullptr) {
    return;
  }
  const int progress = shared_->control.Progress();
  if (progress < 0) {
    dialog_->setRange(0, 0);  // a busy bar: how far is not known
  } else {
    dialog_->setRange(0, kProgressRange);
    dialog_->setValue(std::min(progress, kProgressRange));
  }
}

void BackgroundJob::Complete(const Finish& finish, const QString& error) {
  if (worker_.joinable()) {
    worker_.join();  // it posted this as its last act
  }
  if (active_) {
    // The busy cursor stays while the result is shown: a text of many
    // megabytes takes the view a moment to index.
    if (dialog_ != nullptr) {
      dialog_->hide();
    }
    if (shared_->control.Cancelled()) {
      End(JobOutcome::kCancelled);
    } else if (!error.isEmpty()) {
      StopShowingBusy();
      failed_(error);
      End(JobOutcome::kFailed);
    } else {
      if (finish) {
        finish();
      }
      End(JobOutcome::kDone);
    }
  }
  deleteLater();
}

void BackgroundJob::End(JobOutcome outcome) {
  active_ = false;
  StopShowingBusy();
  emit ended(outcome);
}

void BackgroundJob::StopShowingBusy() {
  delay_.stop();
  progressTimer_.stop();
  if (dialog_ != nullptr) {
    dialog_->disconnect(this);
    dialog_->hide();
    dialog_->deleteLater();
    dialog_ = nullptr;
  }
  if (cursorShown_) {
    QGuiApplication::restoreOverrideCursor();
    cursorShown_ = false;
  }
}

}  // namespace app
