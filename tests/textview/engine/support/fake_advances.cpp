/*
 * Sorts a code point by range into a whole-pixel advance and scales it to the units an
 * AdvanceTable takes, so that tests wrap on widths that can be added up by hand.
 */
#include "tests/textview/engine/support/fake_advances.h"

namespace textview::engine::testing {

int FakeAdvancePixels(char32_t drawn) {
  if (drawn >= U'0' && drawn <= U'9') {
    return 7;
  }
  if ((drawn >= U'A' && drawn <= U'Z') || (drawn >= U'a' && drawn <= U'z')) {
    return 9;
  }
  if (drawn == U' ' || drawn == 0x00A0) {
    return 5;
  }
  if (drawn >= 0x0300 && drawn <= 0x036F) {
    return 0;
  }
  // The ideographic space U+3000 falls in here, so it is 16 px wide and not 5.
  if ((drawn >= 0x3000 && drawn <= 0x303F) || (drawn >= 0x4E00 && drawn <= 0x9FFF) ||
      drawn >= 0x10000) {
    return 16;
  }
  if ((drawn >= 0x2400 && drawn <= 0x2421) || drawn == 0xFFFD) {
    return 12;
  }
  return 8;
}

int FakeMeasure(char32_t drawn) {
  return Pixels(FakeAdvancePixels(drawn));
}

int WideReplacementFakeMeasure(char32_t drawn) {
  return drawn == 0xFFFD ? Pixels(200) : FakeMeasure(drawn);
}

AdvanceTable FakeAdvanceTable() {
  return AdvanceTable(FakeMeasure, Pixels(kFakeTabStopPixels));
}

}  // namespace textview::engine::testing
