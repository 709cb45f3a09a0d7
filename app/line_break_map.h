#pragma once

#include <vector>

namespace app {

// Positions in a text as Qt's document shows it (a line break is one
// character) against the same text as the logic reads it (a line break is CR
// LF, two characters). Both count UTF-16 code units.
class LineBreakMap {
 public:
  // Where a logic position between the CR and the LF of a break is shown: the
  // document has no position there.
  enum class Between { kLineEnd, kNextLineStart };

  // One empty line.
  LineBreakMap();
  // The lengths of the lines in UTF-16 code units, without their breaks; an
  // empty list stands for one empty line.
  explicit LineBreakMap(const std::vector<int>& lineLengths);

  int ShownLength() const { return shownLength_; }
  int LogicLength() const { return shownLength_ + LineCount() - 1; }

  // Both clamp their argument to the text first.
  int ToLogic(int shown) const;
  int ToShown(int logic, Between between) const;

 private:
  int LineCount() const { return static_cast<int>(shownStarts_.size()); }
  int LogicStart(int line) const { return shownStarts_[line] + line; }

  std::vector<int> shownStarts_;
  std::vector<int> lengths_;
  int shownLength_ = 0;
};

}  // namespace app
