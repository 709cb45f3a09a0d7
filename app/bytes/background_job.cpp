#include "app/bytes/background_job.h"

#include <new>

#include <QCursor>
#include <QGuiApplication>
#include <QProgressDialog>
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

BackgroundJob::BackgroundJob(QWidget* window, const QString& label)
    : QObject(window), window_(window), label_(label) {
  delay_.setSingleShot(true);
  connect(&delay_, &QTimer::timeout, this, &BackgroundJob::ShowBusy);
  connect(&progressTimer_, &QTimer::timeout, this, &BackgroundJob::ShowProgress);
}

BackgroundJob* BackgroundJob::Start(QWidget* window, const QString& label, Work work,
                                    std::function<void(const QString&)> failed) {
  auto* job = new BackgroundJob(window, label);
  job->failed_ = std::move(failed);
  job->delay_.start(kBusyDelayMs);
  job->worker_ = std::thread([job, work = std::move(work)] {
    Finish finish;
    QString error;
    try {
      finish = work(job->control_);
    } catch (const convert::ConversionError& caught) {
      error = QString::fromStdU16String(caught.Message());
    } catch (const std::bad_alloc&) {
      error = QStringLiteral("内存不足");
    } catch (const std::exception& caught) {
      error = QString::fromUtf8(caught.what());
    }
    QMetaObject::invokeMethod(
        job, [job, finish = std::move(finish), error] { job->Complete(finish, error); },
        Qt::QueuedConnection);
  });
  return job;
}

BackgroundJob::~BackgroundJob() {
  control_.Cancel();
  if (worker_.joinable()) {
    worker_.join();
  }
  StopShowingBusy();
}

void BackgroundJob::Cancel() {
  if (!active_) {
    return;
  }
  active_ = false;
  control_.Cancel();
  StopShowingBusy();
  emit ended();
}

void BackgroundJob::ShowBusy() {
  if (!active_) {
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
  connect(dialog_, &QProgressDialog::canceled, this, &BackgroundJob::Cancel);
  ShowProgress();
  dialog_->show();
  progressTimer_.start(kProgressStepMs);
}

void BackgroundJob::ShowProgress() {
  if (dialog_ == nullptr) {
    return;
  }
  const int progress = control_.Progress();
  if (progress < 0) {
    dialog_->setRange(0, 0);  // a busy bar: how far is not known
  } else {
    dialog_->setRange(0, kProgressRange);
    dialog_->setValue(std::min(progress, kProgressRange));
  }
}

void BackgroundJob::Complete(const Finish& finish, const QString& error) {
  worker_.join();
  // The busy cursor stays while the result is shown: a text of many
  // megabytes takes the view a moment to index.
  delay_.stop();
  if (dialog_ != nullptr) {
    dialog_->hide();
  }
  if (active_) {
    active_ = false;
    if (!error.isEmpty()) {
      failed_(error);
    } else if (finish) {
      finish();
    }
    emit ended();
  }
  StopShowingBusy();
  deleteLater();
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
