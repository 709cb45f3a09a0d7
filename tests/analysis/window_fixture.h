#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "analysis/frm_digital_tools.h"
#include "tests/analysis/marked_text.h"
#include "tests/analysis/window_snapshot.h"

namespace analysis::testing {

// A window in its initial state; the test sets what it needs, snaps the state
// as the baseline of its expectation, runs one handler and compares the whole
// state.
class WindowFixture {
 protected:
  void GivenData(std::u16string_view notation) {
    MarkedText marked = ParseMarked(notation);
    state.txtData.Load(std::move(marked.text), marked.selStart, marked.selLength);
  }

  Snapshot Now() { return Snap(state); }

  void ExpectState(const Snapshot& expected) { EXPECT_EQ(Describe(Now()), Describe(expected)); }

  TFrmDigitalTools form;
  WindowState& state = form.State();
};

class WindowTest : public WindowFixture, public ::testing::Test {};

template <class Row>
class WindowTableTest : public WindowFixture, public ::testing::TestWithParam<Row> {};

// Every table row carries a unique name, which becomes the test's name.
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};

}  // namespace analysis::testing
