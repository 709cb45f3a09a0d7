/*
 * Drives slice reading with a zero-interval single-shot timer, restarted only while slices report
 * more, so that waiting events run in between.
 */
#include "app/companion_work.h"

namespace app {

SliceReading::SliceReading(std::function<bool()> slice) : slice_(std::move(slice)) {
  next_.setSingleShot(true);
  next_.setInterval(0);
  QObject::connect(&next_, &QTimer::timeout, &next_, [this] { Next(); });
}

void SliceReading::Start() {
  next_.stop();
  Next();
}

void SliceReading::Stop() {
  next_.stop();
}

void SliceReading::Next() {
  if (slice_()) {
    next_.start();
  }
}

}  // namespace app
