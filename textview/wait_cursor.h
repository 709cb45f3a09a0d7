#pragma once

namespace textview {

// Shows the wait cursor over the whole application while it lives, when asked.
class WaitCursor {
 public:
  explicit WaitCursor(bool show);
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool shown_;
};

}  // namespace textview
