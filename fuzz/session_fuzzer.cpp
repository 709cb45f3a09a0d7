// Random sessions on the window model: the user pastes and types texts,
// selects, clicks, changes the options and presses every button, in any
// order. After every handler the window must hold exactly what session_model
// expects (one of its outcomes where it allows two), and the invariants that a
// user relies on hold whatever the model says: the selection lies within the
// text, only formatting changes the data text (and only to the formatted form
// of its compact text), the notes grow only by whole note lines, panel 2 holds
// only one of the three message forms, what changed is reported to the view,
// and every handler returns.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/frm_digital_tools.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/session_model.h"
#include "tests/support/reference.h"

namespace {

using analysis::TextControl;
using analysis::WindowState;

struct Field {
  std::string_view name;
  TextControl WindowState::*control;
};

constexpr Field kFields[] = {{"txtData", &WindowState::txtData},
                             {"txtNote", &WindowState::txtNote},
                             {"txtPos", &WindowState::txtPos},
                             {"txtSelect", &WindowState::txtSelect},
                             {"txtTrueSelect", &WindowState::txtTrueSelect},
                             {"txt10", &WindowState::txt10},
                             {"txt10Tools", &WindowState::txt10Tools},
                             {"txt16Tools", &WindowState::txt16Tools}};

// What the user may type into the notes: line breaks only as CR LF, as a memo
// holds them.
constexpr std::u16string_view kNoteTokens[] = {
    u"abc", u"说明", u"\r\n", u" ", u"\U0001F600", std::u16string_view(u"\0", 1), u"\xDC00"};
constexpr char16_t kSeparators[] = {u'.', u','};
constexpr char16_t kKeys[] = {13, u'1', u'\n', 0, u'\xD800'};

std::string Describe(const WindowState& state) {
  return "data " + fuzz::Escape(state.txtData.Text()) + " selection " +
         std::to_string(state.txtData.SelStart()) + "+" +
         std::to_string(state.txtData.SelLength()) + ", type " + std::to_string(state.radioType) +
         ", order " + std::to_string(state.radioRev) + ", signed " +
         std::to_string(state.chkIsSign) + ", decimal box " +
         fuzz::Escape(state.txt10Tools.Text()) + ", hex box " +
         fuzz::Escape(state.txt16Tools.Text());
}

bool IsMessageForm(std::u16string_view panel) {
  auto between = [&](std::u16string_view head, std::u16string_view tail) {
    return panel.size() >= head.size() + tail.size() && panel.starts_with(head) &&
           panel.ends_with(tail);
  };
  return panel.empty() || panel == support::kOverflowMessage ||
         between(u"''", u"'' is not a valid integer value") ||
         between(u"'", u"' is not a valid floating point value");
}

// One handler run: its name and the state it started from, described only
// when a check fails (building the text for every run would dominate).
struct HandlerRun {
  std::string_view handler;
  const WindowState& before;

  [[noreturn]] void Fail(std::string_view what, const std::string& detail = {}) const {
    fuzz::Fail(what, std::string(handler) + " after " + Describe(before) + detail);
  }
  void Require(bool ok, std::string_view what) const {
    if (!ok) {
      Fail(what);
    }
  }
  void RequireEqual(std::u16string_view expected, std::u16string_view actual,
                    std::string_view what) const {
    if (expected != actual) {
      Fail(what, ": expected " + fuzz::Escape(expected) + ", got " + fuzz::Escape(actual));
    }
  }
};

std::string Selection(const TextControl& control) {
  return std::to_string(control.SelStart()) + "+" + std::to_string(control.SelLength());
}

void CheckUserInvariants(const HandlerRun& run, const WindowState& after) {
  const WindowState& before = run.before;
  for (const Field& field : kFields) {
    const TextControl& control = after.*field.control;
    if (control.SelStart() < 0 || control.SelLength() < 0 ||
        control.SelStart() + control.SelLength() > static_cast<int>(control.Text().size())) {
      run.Fail("the selection lies within the text", ": " + std::string(field.name));
    }
  }
  const std::u16string& oldData = before.txtData.Text();
  if (after.txtData.Text() != oldData) {
    run.Require(run.handler == "btFormatClick", "only formatting changes the data text");
    run.Require(support::ReferenceFormat(oldData).formatted == after.txtData.Text(),
                "formatting writes the formatted form of the compact text");
  }
  const std::u16string& oldNotes = before.txtNote.Text();
  const std::u16string& notes = after.txtNote.Text();
  if (notes != oldNotes) {
    run.Require(run.handler == "btAddClick" && notes.starts_with(oldNotes),
                "the notes only grow, and only on 保存");
    const std::u16string_view added = std::u16string_view(notes).substr(oldNotes.size());
    run.Require((added.starts_with(u"位置:") && added.ends_with(u"说明：\r\n")) ||
                    (added.starts_with(u"\r\n位置:") && added.ends_with(u"说明：")),
                "the notes grow by one whole note line");
  }
  if (!IsMessageForm(after.statusPanel2)) {
    run.Fail("panel 2 holds one of the three message forms",
             ": " + fuzz::Escape(after.statusPanel2));
  }
  run.Require(after.radioType == before.radioType && after.radioRev == before.radioRev &&
                  after.chkIsSign == before.chkIsSign &&
                  after.decimalSeparator == before.decimalSeparator,
              "no handler changes an option");
}

// What differs between an expected state and the state after a handler.
struct Difference {
  std::string what;
  std::string detail;
};

std::optional<Difference> Compare(const WindowState& expected, const WindowState& after) {
  auto texts = [](std::string_view what, std::u16string_view want, std::u16string_view got) {
    return Difference{std::string(what),
                      ": expected " + fuzz::Escape(want) + ", got " + fuzz::Escape(got)};
  };
  for (const Field& field : kFields) {
    const std::u16string& want = (expected.*field.control).Text();
    const std::u16string& got = (after.*field.control).Text();
    if (want != got) {
      return texts(field.name, want, got);
    }
  }
  if (expected.txtData.SelStart() != after.txtData.SelStart() ||
      expected.txtData.SelLength() != after.txtData.SelLength()) {
    return Difference{"the data text's selection", ": expected " + Selection(expected.txtData) +
                                                       ", got " + Selection(after.txtData)};
  }
  if (expected.statusPanel2 != after.statusPanel2) {
    return texts("panel 2", expected.statusPanel2, after.statusPanel2);
  }
  return std::nullopt;
}

// The state after must be one of the expected ones; a failure names how it
// differs from the first.
void CheckExpected(const HandlerRun& run, const fuzz::Expectations& expected,
                   const WindowState& after) {
  std::optional<Difference> first;
  for (const WindowState& state : expected) {
    const std::optional<Difference> difference = Compare(state, after);
    if (!difference) {
      return;
    }
    if (!first) {
      first = difference;
    }
  }
  if (first) {
    run.Fail(first->what, first->detail);
  }
}

// The view applies what TakeChanges reports; anything changed but unreported
// would never reach the screen.
void CheckChangesReported(const HandlerRun& run, WindowState& after) {
  for (const Field& field : kFields) {
    const TextControl& old = run.before.*field.control;
    TextControl& now = after.*field.control;
    const analysis::TextChanges changes = now.TakeChanges();
    if (old.Text() != now.Text()) {
      if (!changes.text) {
        run.Fail("a replaced text is reported", ": " + std::string(field.name));
      }
    } else if (old.SelStart() != now.SelStart() || old.SelLength() != now.SelLength()) {
      if (!changes.text && !changes.selection) {
        run.Fail("a moved selection is reported", ": " + std::string(field.name));
      }
    }
  }
}

fuzz::Expectations Unchanged(const WindowState& before) {
  return {before};
}

// The handlers that allow exactly one outcome.
template <WindowState (*expect)(const WindowState&)>
fuzz::Expectations Only(const WindowState& before) {
  return {expect(before)};
}

class Session {
 public:
  explicit Session(fuzz::FuzzInput& input) : input_(input) {}

  void Step() {
    switch (input_.Below(17)) {
      case 0:
        return PasteData();
      case 1:
        return SelectData();
      case 2:
        return TypeNumber(State().txt10Tools);
      case 3:
        return TypeHex();
      case 4:
        return TypeNotes();
      case 5:
        return ChooseOption([&] { State().radioType = static_cast<int>(input_.Below(6)); },
                            "radioTypeClick", &analysis::TFrmDigitalTools::radioTypeClick);
      case 6:
        return ChooseOption([&] { State().radioRev = static_cast<int>(input_.Below(4)); },
                            "radioRevClick", &analysis::TFrmDigitalTools::radioRevClick);
      case 7:
        return ChooseOption([&] { State().chkIsSign = !State().chkIsSign; }, "chkIsSignClick",
                            &analysis::TFrmDigitalTools::chkIsSignClick);
      case 8:
        return Click();
      case 9:
        return Run(
            "btFormatClick", [&] { form_.btFormatClick(); }, Only<fuzz::ExpectFormat>);
      case 10:
        return Run(
            "btConv10to16Click", [&] { form_.btConv10to16Click(); }, fuzz::ExpectDecimalToHex);
      case 11:
        return Run(
            "btConv16to10Click", [&] { form_.btConv16to10Click(); },
            Only<fuzz::ExpectHexToDecimal>);
      case 12:
        return PressKey();
      case 13:
        return Run(
            "btSearchClick", [&] { form_.btSearchClick(); }, Only<fuzz::ExpectSearch>);
      case 14:
        return Run(
            "btAddClick", [&] { form_.btAddClick(); }, Only<fuzz::ExpectNoteAdded>);
      case 15:
        return TypeResult();
      default:
        State().decimalSeparator = kSeparators[input_.Below(std::size(kSeparators))];
        return;
    }
  }

 private:
  using Expectation = fuzz::Expectations (*)(const WindowState&);

  WindowState& State() { return form_.State(); }

  void Run(std::string_view handler, const std::function<void()>& call, Expectation expect) {
    const WindowState before = State();
    const HandlerRun run{handler, before};
    try {
      call();
    } catch (...) {
      run.Fail("every handler returns");
    }
    CheckChangesReported(run, State());
    CheckUserInvariants(run, State());
    CheckExpected(run, expect(before), State());
  }

  void PasteData() {
    const std::u16string text = input_.Text(fuzz::kDataAlphabet, 48);
    State().txtData.Load(text);
    SelectData();
  }

  void SelectData() {
    const auto size = State().txtData.Text().size();
    const auto start = input_.Below(size + 1);
    const auto length = input_.Below(size - start + 1);
    State().txtData.LoadSelection(static_cast<int>(start), static_cast<int>(length));
  }

  void TypeNumber(TextControl& box) { box.Load(input_.Text(fuzz::kNumberAlphabet, 24)); }

  // The hex box: a converter result, a pair of the data or anything typed.
  void TypeHex() { State().txt16Tools.Load(input_.Text(fuzz::kDataAlphabet, 12)); }

  void TypeNotes() { State().txtNote.Load(input_.Text(kNoteTokens, 6)); }

  // The result boxes are editable too; "保存" takes whatever they hold.
  void TypeResult() {
    TextControl WindowState::*const boxes[] = {&WindowState::txtPos, &WindowState::txtSelect,
                                               &WindowState::txt10, &WindowState::txtTrueSelect};
    (State().*boxes[input_.Below(std::size(boxes))]).Load(input_.Text(fuzz::kDataAlphabet, 8));
  }

  void ChooseOption(const std::function<void()>& choose, std::string_view handler,
                    void (analysis::TFrmDigitalTools::*click)()) {
    choose();
    Run(
        handler, [&] { (form_.*click)(); }, Only<fuzz::ExpectAnalysis>);
  }

  // A press and release: the caret or a drag, then the click (left button,
  // single press, inside the text area) and the release as the view calls them.
  void Click() {
    const int kind = static_cast<int>(input_.Below(3));
    const auto size = State().txtData.Text().size();
    const auto start = input_.Below(size + 1);
    const auto length = kind == 1 ? input_.Below(size - start + 1) : 0;
    State().txtData.LoadSelection(static_cast<int>(start), static_cast<int>(length));
    if (kind != 2) {  // 2: right button, double click or release outside: no snapping
      Run(
          "txtDataClick", [&] { form_.txtDataClick(); }, Only<fuzz::ExpectClickSnap>);
    }
    Run(
        "txtDataMouseUp", [&] { form_.txtDataMouseUp(); }, Only<fuzz::ExpectAnalysis>);
  }

  void PressKey() {
    const char16_t original = kKeys[input_.Below(std::size(kKeys))];
    char16_t key = original;
    Run(
        "txt10ToolsKeyPress", [&] { form_.txt10ToolsKeyPress(key); },
        original == 13 ? fuzz::ExpectDecimalToHex : Unchanged);
    fuzz::Check(key == original, "txt10ToolsKeyPress leaves the key unchanged");
  }

  fuzz::FuzzInput& input_;
  analysis::TFrmDigitalTools form_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  Session session(input);
  for (int steps = 0; steps < 64 && !input.Exhausted(); ++steps) {
    session.Step();
  }
  return 0;
}
