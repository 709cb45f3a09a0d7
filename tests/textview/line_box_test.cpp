// The single-line box under real keys, mouse buttons, the clipboard, input
// methods and a screen reader's questions, on a text of its own.
#include <functional>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "analysis/text_control.h"
#include "tests/textview/support/marked_memo.h"
#include "textview/line_box.h"

namespace {

using textview::LineBox;

QString FromU16(const std::u16string& text) {
  return QString::fromStdU16String(text);
}

// "ab|cd" is a caret; "a[bc]d" a selection made rightwards, its caret at "]";
// "a]bc[d" one made leftwards. "␀" in a marked text stands for U+0000.
struct Marked {
  QString text;
  int anchor = 0;
  int caret = 0;
};

// Positions are counted in the text built so far, so the marks themselves take no place: in
// "a]bc[d" the "]" is met at 1 and the "[" at 3, giving caret 1 and anchor 3. Without a mark both
// stay 0.
Marked Parse(const QString& marked) {
  Marked result;
  for (const QChar c : marked) {
    const int here = static_cast<int>(result.text.size());
    if (c == u'|') {
      result.anchor = result.caret = here;
    } else if (c == u'[') {
      result.anchor = here;
    } else if (c == u']') {
      result.caret = here;
    } else {
      // One unit replaces one unit, so positions behind a "␀" are those of the real text.
      result.text += c == u'␀' ? QChar(u'\0') : c;
    }
  }
  return result;
}

// The reverse of Parse, so a test can compare text and selection in one string. NUL becomes "␀"
// unit for unit before the marks go in, which keeps the model's positions valid.
QString Mark(const textview::LineBox& box) {
  QString text = box.text().replace(QChar(u'\0'), u'␀');
  const textview::engine::Selection selected = box.Model().Selected();
  if (selected.Empty()) {
    return text.insert(selected.caret, u'|');
  }
  const bool rightwards = selected.anchor < selected.caret;
  // The later mark goes in first, since an insertion at the start would shift the end by one. For
  // anchor 3 and caret 1 in "abcd" this gives "abc[d", then "a]bc[d".
  text.insert(selected.End(), rightwards ? u']' : u'[');
  return text.insert(selected.Start(), rightwards ? u'[' : u']');
}

// One key as a user presses it, or a run of typed characters.
struct Key {
  // Unused when typed holds text: PressKeys looks at typed first and falls back to key and
  // modifiers when it is empty.
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  QString typed;
};

Key Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return {key, modifiers, {}};
}
Key Type(const QString& text) {
  return {Qt::Key_unknown, Qt::NoModifier, text};
}

}  // namespace

using Keys = std::vector<Key>;
// QTest keeps table columns as QVariants, so the type has to be known to Qt's meta-type system
// before addColumn and QFETCH can use it. The macro specializes a Qt template and has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Keys)

class LineBoxTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls the private slots itself: init before and cleanup after each test function and
  // each data row, and a slot ending in _data to fill the table of the test it is named after.
  // Helpers stay out of this section, or they would run as tests.
  void init();
  void cleanup();
  void keys_data();
  void keys();
  void mouse_data();
  void mouse();
  void dragPastTheRightEdgeScrolls();
  void copyAndPasteTheExactText();
  void pasteWithoutTextLeavesTheSelection();
  void contextMenuInChinese();
  void logicWriteReplacesTextAndHistory();
  void keyPressHookSeesEveryTypedCharacter();
  void inputMethodPreeditAndCommit();
  void inputMethodCaretInsideThePreedit_data();
  void inputMethodCaretInsideThePreedit();
  void pressEndsTheComposition();
  void inputMethodSurroundingTextCutsWhereACharacterStarts();
  void screenReaderSeesAnEditableText();
  void screenReaderWords_data();
  void screenReaderWords();
  void sixteenMillionCharacters();

 private:
  void Show(const QString& marked);
  void PressKeys(const Keys& keys);
  int XBefore(int position) const;

  // Declared before the box that is built on it, so it is destroyed after the box.
  analysis::TextControl control_;
  std::unique_ptr<textview::LineBox> box_;
};

// Each data row starts from an empty control and a new box, so no text, selection or undo history
// carries over. The clipboard is shared by the whole process and is not reset here; a test that
// depends on it being empty has to clear it.
void LineBoxTest::init() {
  control_ = analysis::TextControl();
  box_ = std::make_unique<textview::LineBox>(control_);
  box_->setFont(textview::testing::TestFont(16));
  // Narrow on purpose for the scrolling tests: 200 digits, or the end of a huge text, cannot be
  // shown together with the beginning.
  box_->resize(200, 27);
  box_->show();
  QApplication::setActiveWindow(box_.get());
  // On failure QVERIFY returns from init, and QTest then skips the test function instead of
  // running it on a window without focus.
  QVERIFY(QTest::qWaitForWindowActive(box_.get()));
  box_->setFocus();
}

void LineBoxTest::cleanup() {
  // The box goes before the next init assigns a fresh value to the control it works on.
  box_.reset();
}

void LineBoxTest::Show(const QString& marked) {
  const Marked parsed = Parse(marked);
  box_->setText(parsed.text);
  // The text has to be in place first, as both positions refer to it. The anchor comes first, so a
  // caret before the anchor makes a leftward selection.
  box_->SelectRange(parsed.anchor, parsed.caret);
}

void LineBoxTest::PressKeys(const Keys& keys) {
  for (const Key& key : keys) {
    if (key.typed.isEmpty()) {
      QTest::keyClick(box_.get(), key.key, key.modifiers);
    } else {
      QTest::keyClicks(box_.get(), key.typed);
    }
  }
}

// Just right of the caret's place before the character: a click there puts
// the caret before it.
int LineBoxTest::XBefore(int position) const {
  // An empty rectangle is taken to mean the end of the text. The fallback then needs a character
  // before the position, so this must not be asked of an empty text.
  const QRect character = box_->CharacterRect(position);
  if (character.isEmpty()) {
    // The end of the text: just right of the last character.
    return box_->CharacterRect(position - 1).right() + 2;
  }
  // One pixel inside the character's left half, so the click rounds to the caret place before it.
  // The fallback above gives the matching spot: a last character at x 10, 8 wide, has right() 17
  // and yields 19, one pixel past its edge at 18.
  return character.left() + 1;
}

void LineBoxTest::keys_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<Keys>("keys");
  QTest::addColumn<QString>("after");

  const auto control = Qt::ControlModifier;
  const auto shift = Qt::ShiftModifier;
  QTest::newRow("left") << "ab|cd" << Keys{Press(Qt::Key_Left)} << "a|bcd";
  // The anchor stays at 3 while the caret walks to 1, so the marks come out reversed.
  QTest::newRow("shift+left twice")
      << "abc|d" << Keys{Press(Qt::Key_Left, shift), Press(Qt::Key_Left, shift)} << "a]bc[d";
  // The emoji is a surrogate pair: one key press moves the caret from 1 to 3, never to 2.
  QTest::newRow("right steps over an emoji") << "a|😀b" << Keys{Press(Qt::Key_Right)} << "a😀|b";
  QTest::newRow("right steps over CR LF") << "a|\r\nb" << Keys{Press(Qt::Key_Right)} << "a\r\n|b";
  // The caret lands behind the space, at 3, where the next word starts, not at the end of the
  // first word.
  QTest::newRow("ctrl+right to the next word")
      << "|ab cd" << Keys{Press(Qt::Key_Right, control)} << "ab |cd";
  QTest::newRow("ctrl+shift+left selects the word")
      << "ab cd|" << Keys{Press(Qt::Key_Left, control | shift)} << "ab ]cd[";
  QTest::newRow("home") << "ab|cd" << Keys{Press(Qt::Key_Home)} << "|abcd";
  QTest::newRow("shift+end") << "ab|cd" << Keys{Press(Qt::Key_End, shift)} << "ab[cd]";
  QTest::newRow("ctrl+a") << "ab|cd" << Keys{Press(Qt::Key_A, control)} << "[abcd]";
  QTest::newRow("typing replaces the selection") << "a[bc]d" << Keys{Type("xy")} << "axy|d";
  QTest::newRow("backspace takes an emoji whole")
      << "a😀|b" << Keys{Press(Qt::Key_Backspace)} << "a|b";
  QTest::newRow("delete takes CR LF whole") << "a|\r\nb" << Keys{Press(Qt::Key_Delete)} << "a|b";
  QTest::newRow("ctrl+backspace deletes the word")
      << "ab cd|" << Keys{Press(Qt::Key_Backspace, control)} << "ab |";
  QTest::newRow("enter inserts nothing") << "ab|" << Keys{Press(Qt::Key_Return)} << "ab|";
  // Both typed characters form one undo step, so a single Ctrl+Z removes "bc" together.
  QTest::newRow("ctrl+z undoes the typing")
      << "a|" << Keys{Type("bc"), Press(Qt::Key_Z, control)} << "a|";
  QTest::newRow("ctrl+y redoes") << "a|"
                                 << Keys{Type("b"), Press(Qt::Key_Z, control),
                                         Press(Qt::Key_Y, control)}
                                 << "ab|";
  QTest::newRow("ctrl+shift+z redoes")
      << "a|" << Keys{Type("b"), Press(Qt::Key_Z, control), Press(Qt::Key_Z, control | shift)}
      << "ab|";
  // The cut leaves "c" with the caret at 0; End moves it to 1, so the paste lands behind the "c"
  // and shows that the text came from the clipboard and not from an undo.
  QTest::newRow("ctrl+x then ctrl+v")
      << "[ab]c" << Keys{Press(Qt::Key_X, control), Press(Qt::Key_End), Press(Qt::Key_V, control)}
      << "cab|";
  QTest::newRow("shift+delete cuts, shift+insert pastes")
      << "[ab]c"
      << Keys{Press(Qt::Key_Delete, shift), Press(Qt::Key_End), Press(Qt::Key_Insert, shift)}
      << "cab|";
  // The space after the word goes with it: units 0 to 3 are removed, the same stretch Ctrl+Right
  // steps over.
  QTest::newRow("ctrl+delete deletes the word after")
      << "|ab cd" << Keys{Press(Qt::Key_Delete, control)} << "|cd";
  QTest::newRow("NUL is a character like the rest")
      << "a␀|b" << Keys{Press(Qt::Key_Backspace)} << "a|b";
}

void LineBoxTest::keys() {
  QFETCH(QString, before);
  QFETCH(Keys, keys);
  QFETCH(QString, after);
  Show(before);
  PressKeys(keys);
  QCOMPARE(Mark(*box_), after);
  // The logic reads what the box shows.
  QCOMPARE(FromU16(control_.Text()), box_->text());
  // The control reports the smaller end of the selection whichever way it was made: 1 for
  // "a]bc[d", although the anchor is 3.
  QCOMPARE(control_.SelStart(), box_->Model().Selected().Start());
}

enum class Gesture { kClick, kShiftClick, kDrag, kDoubleClick };
Q_DECLARE_METATYPE(Gesture)

void LineBoxTest::mouse_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<Gesture>("gesture");
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("to");
  QTest::addColumn<QString>("after");

  // For clicks, from and to are equal; the second position matters to the drags.
  QTest::newRow("click places the caret") << "|abcdef" << Gesture::kClick << 3 << 3 << "abc|def";
  QTest::newRow("click at the end") << "|abc" << Gesture::kClick << 3 << 3 << "abc|";
  QTest::newRow("shift+click extends from the anchor")
      << "a|bcdef" << Gesture::kShiftClick << 4 << 4 << "a[bcd]ef";
  QTest::newRow("drag selects") << "|abcdef" << Gesture::kDrag << 1 << 4 << "a[bcd]ef";
  QTest::newRow("drag leftwards") << "|abcdef" << Gesture::kDrag << 4 << 1 << "a]bcd[ef";
  QTest::newRow("double-click selects the word")
      << "|ab cde f" << Gesture::kDoubleClick << 4 << 4 << "ab [cde] f";
  // A click can put the caret between CR and LF, at 2, where the arrow keys would step over both.
  QTest::newRow("control pictures take clicks like letters")
      << "|a\r\nb" << Gesture::kClick << 2 << 2 << "a\r|\nb";
}

void LineBoxTest::mouse() {
  QFETCH(QString, before);
  QFETCH(Gesture, gesture);
  QFETCH(int, from);
  QFETCH(int, to);
  QFETCH(QString, after);
  Show(before);
  const int y = box_->height() / 2;
  // Both points are measured before the gesture starts, while the text is drawn as Show left it.
  const QPoint start(XBefore(from), y);
  const QPoint end(XBefore(to), y);
  switch (gesture) {
    case Gesture::kClick:
      QTest::mouseClick(box_.get(), Qt::LeftButton, {}, start);
      break;
    case Gesture::kShiftClick:
      QTest::mouseClick(box_.get(), Qt::LeftButton, Qt::ShiftModifier, start);
      break;
    case Gesture::kDrag:
      QTest::mousePress(box_.get(), Qt::LeftButton, {}, start);
      // The move between press and release is what extends the selection; the anchor stays where
      // the button went down.
      QTest::mouseMove(box_.get(), end);
      QTest::mouseRelease(box_.get(), Qt::LeftButton, {}, end);
      break;
    case Gesture::kDoubleClick:
      QTest::mouseDClick(box_.get(), Qt::LeftButton, {}, start);
      break;
  }
  QCOMPARE(Mark(*box_), after);
}

void LineBoxTest::dragPastTheRightEdgeScrolls() {
  QString text;
  for (int index = 0; index < 200; ++index) {
    text += QChar(u'0' + index % 10);
  }
  Show(u'|' + text);
  const int y = box_->height() / 2;
  QTest::mousePress(box_.get(), Qt::LeftButton, {}, {XBefore(0), y});
  // The pointer moves once and then rests 30 pixels outside the box. QTRY_VERIFY keeps the event
  // loop running until its condition holds or its time is up, so the scrolling has to go on
  // without further mouse events.
  QTest::mouseMove(box_.get(), {box_->width() + 30, y});
  QTRY_VERIFY(box_->Model().Origin() > 20);
  QTest::mouseRelease(box_.get(), Qt::LeftButton, {}, {box_->width() + 30, y});
  const textview::engine::Selection selected = box_->Model().Selected();
  // The anchor keeps its place in the text even after it has scrolled out of view.
  QCOMPARE(selected.anchor, 0);
  QVERIFY(selected.caret > box_->Model().Origin());
  // The caret stays in view while the text scrolls under it.
  QVERIFY(box_->rect().contains(box_->CaretRect()));
}

void LineBoxTest::copyAndPasteTheExactText() {
  // Mixes a NUL, a CR LF, a surrogate pair, a lone CR, a tab and a lone LF. The NUL is added as a
  // string of one unit because a literal joined to a string ends at its first NUL. Unlike the
  // memo, which copies its breaks as LF, the box must hand over each unit unchanged.
  const QString exact = FromU16(u"A" + std::u16string(1, u'\0') + u"\r\nB\U0001F600\r\tC\n");
  box_->setText(exact);
  QTest::keyClick(box_.get(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box_.get(), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), exact);
  // End drops the selection of the whole text; otherwise the paste would replace the text and
  // leave one copy instead of two.
  QTest::keyClick(box_.get(), Qt::Key_End);
  QTest::keyClick(box_.get(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(box_->text(), exact + exact);
}

void LineBoxTest::pasteWithoutTextLeavesTheSelection() {
  Show("ab[cd]");
  // The clipboard takes ownership of the data, so it is not deleted here.
  auto* image = new QMimeData;
  image->setImageData(QImage(4, 4, QImage::Format_RGB32));
  QApplication::clipboard()->setMimeData(image);
  // Both paste keys are tried. If either took the missing text for an empty one, it would delete
  // the selection and leave "ab|".
  PressKeys({Press(Qt::Key_V, Qt::ControlModifier), Press(Qt::Key_Insert, Qt::ShiftModifier)});
  QCOMPARE(Mark(*box_), QStringLiteral("ab[cd]"));
}

void LineBoxTest::contextMenuInChinese() {
  Show("ab|");
  // Runs the given steps, opens the menu with a right click and returns the names of its entries,
  // first all of them, then the enabled ones. QVERIFY cannot be used in a lambda that returns a
  // value, so a missing menu gives empty lists, which the comparisons below reject.
  const auto menuAfter = [this](const std::function<void()>& before) {
    before();
    QTest::mouseClick(box_.get(), Qt::RightButton, {}, {XBefore(1), box_->height() / 2});
    QMenu* menu = box_->findChild<QMenu*>(QStringLiteral("EditMenu"));
    QStringList enabled;
    QStringList all;
    if (menu != nullptr) {
      for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
          // Cuts off the accelerator in brackets and the shortcut after the tab, leaving the bare
          // label.
          const QString name = action->text().section(u'(', 0, 0).section(u'\t', 0, 0);
          all << name;
          if (action->isEnabled()) {
            enabled << name;
          }
        }
      }
      // It deletes itself once closed.
      menu->close();
      // The next call searches by the same object name, so events left by the closing are run
      // before it.
      QApplication::processEvents();
    }
    return std::make_pair(all, enabled);
  };
  // An earlier test may have left text on the clipboard, which would enable the paste entry.
  QApplication::clipboard()->clear();
  const auto [all, fresh] = menuAfter([] {});
  QCOMPARE(all, (QStringList{"撤销", "重做", "剪切", "复制", "粘贴", "删除", "全选"}));
  // With no selection, nothing on the clipboard and no edit made by the user, selecting all is the
  // one thing left to do; the text set by Show does not count as an edit to undo.
  QCOMPARE(fresh, QStringList{"全选"});
  // Typing gives something to undo, Shift+Left selects the "c" and Ctrl+C fills the clipboard, so
  // every entry but redo is enabled. The right click lands outside the selection, before the "b",
  // and must not drop it, or cut, copy and delete would be disabled.
  const QStringList selected = menuAfter([this] {
                                 QTest::keyClicks(box_.get(), "c");
                                 QTest::keyClick(box_.get(), Qt::Key_Left, Qt::ShiftModifier);
                                 QTest::keyClick(box_.get(), Qt::Key_C, Qt::ControlModifier);
                               }).second;
  QCOMPARE(selected, (QStringList{"撤销", "剪切", "复制", "粘贴", "删除", "全选"}));
}

void LineBoxTest::logicWriteReplacesTextAndHistory() {
  QTest::keyClicks(box_.get(), "typed");
  // The control alone changes here; the box takes the new text over in ApplyLogicChanges, with the
  // caret at 0. The Ctrl+Z below must then find nothing to undo, or it would bring back a text the
  // logic has replaced.
  control_.SetText(u"written");
  box_->ApplyLogicChanges();
  QCOMPARE(Mark(*box_), QStringLiteral("|written"));
  QTest::keyClick(box_.get(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(box_->text(), QStringLiteral("written"));
}

void LineBoxTest::keyPressHookSeesEveryTypedCharacter() {
  QString seen;
  // The handler gets the character by reference before it is inserted and may change it, or set it
  // to 0 to swallow it. Of "xacy" the "a" goes in as "b" and the "c" not at all, which gives
  // "xby". Return is reported as CR even though it inserts nothing.
  box_->SetKeyPressHandler([&seen](char16_t& key) {
    seen += QChar(key);
    if (key == u'a') {
      key = u'b';
    } else if (key == u'c') {
      key = 0;
    }
  });
  QTest::keyClicks(box_.get(), "xacy");
  QTest::keyClick(box_.get(), Qt::Key_Return);
  QCOMPARE(seen, QStringLiteral("xacy\r"));
  QCOMPARE(box_->text(), QStringLiteral("xby"));
}

void LineBoxTest::inputMethodPreeditAndCommit() {
  Show("ab|cd");
  const QRect before = box_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  // A preedit is shown but is not part of the text until it is committed, so text() stays "abcd".
  // With no cursor attribute given, the caret goes behind all five letters.
  QInputMethodEvent preedit(QStringLiteral("zhong"), {});
  QApplication::sendEvent(box_.get(), &preedit);
  QCOMPARE(box_->text(), QStringLiteral("abcd"));
  // The caret stands behind the preedit text, which is shown at the caret.
  QVERIFY(box_->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() > before.left() + 20);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("中"));
  QApplication::sendEvent(box_.get(), &commit);
  QCOMPARE(Mark(*box_), QStringLiteral("ab中|cd"));
  QCOMPARE(box_->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab中cd"));
  QCOMPARE(box_->inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
  QInputMethodEvent corrected;
  // Replaces one unit starting one before the caret: with the caret at 3, unit 2 is exchanged and
  // the caret ends at 3 again.
  corrected.setCommitString(QStringLiteral("国"), -1, 1);
  QApplication::sendEvent(box_.get(), &corrected);
  QCOMPARE(Mark(*box_), QStringLiteral("ab国|cd"));
}

void LineBoxTest::inputMethodCaretInsideThePreedit_data() {
  QTest::addColumn<int>("cursor");
  QTest::newRow("before the preedit") << 0;
  QTest::newRow("inside the preedit") << 2;
  QTest::newRow("after the preedit") << 5;
}

// The caret stands where the input method puts it inside its preedit: where
// it stands once the same text is committed.
void LineBoxTest::inputMethodCaretInsideThePreedit() {
  QFETCH(int, cursor);
  Show("ab|cd");
  // The attribute's start is the caret's place inside the preedit; its length of 1 makes the caret
  // visible, where 0 would hide it.
  QInputMethodEvent composing(QStringLiteral("nihao"),
                              {{QInputMethodEvent::Cursor, cursor, 1, {}}});
  QApplication::sendEvent(box_.get(), &composing);
  const QRect composed = box_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("nihao"));
  QApplication::sendEvent(box_.get(), &commit);
  // The preedit began at 2, so its cursor 2 corresponds to position 4 of the committed text. Both
  // rectangles come from the same query, so they can be compared directly.
  box_->SelectRange(2 + cursor, 2 + cursor);
  QCOMPARE(composed, box_->inputMethodQuery(Qt::ImCursorRectangle).toRect());
}

void LineBoxTest::pressEndsTheComposition() {
  Show("ab|cdef");
  // Measured before composing, because the preedit pushes the characters behind it to the right.
  // Position 5 is the place before the "f"; the click reaches it when the preedit is gone before
  // the point is turned into a position.
  const QPoint beforeE(XBefore(5), box_->height() / 2);
  QInputMethodEvent composing(QStringLiteral("ni"), {});
  QApplication::sendEvent(box_.get(), &composing);
  QTest::mouseClick(box_.get(), Qt::LeftButton, {}, beforeE);
  // No input method answers here: the preedit is dropped, not carried along.
  QCOMPARE(Mark(*box_), QStringLiteral("abcde|f"));
  // Nothing left to end: the caret stays where it is drawn.
  const QRect caret = box_->CaretRect();
  // An event with neither preedit nor commit text, such as ends a composition, must not move the
  // caret when none is under way.
  QInputMethodEvent ended;
  QApplication::sendEvent(box_.get(), &ended);
  QCOMPARE(box_->CaretRect(), caret);
}

void LineBoxTest::inputMethodSurroundingTextCutsWhereACharacterStarts() {
  // 1024 units before the caret would start inside a pair.
  Show("a" + QStringLiteral("😀").repeated(1000) + "b|c");
  const QString around = box_->inputMethodQuery(Qt::ImSurroundingText).toString();
  QCOMPARE(around.size(), 1024);
  QVERIFY(around.front().isHighSurrogate());
  QCOMPARE(box_->inputMethodQuery(Qt::ImCursorPosition).toInt(), 1023);
}

void LineBoxTest::screenReaderSeesAnEditableText() {
  box_->setAccessibleName(QStringLiteral("十进制："));
  Show("ab c]d😀e[f");
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box_.get());
  QVERIFY(accessible != nullptr);
  QCOMPARE(accessible->role(), QAccessible::EditableText);
  QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("十进制："));
  QVERIFY(accessible->state().editable);
  QAccessibleTextInterface* text = accessible->textInterface();
  QVERIFY(text != nullptr);
  // Offsets are UTF-16 units, so the emoji counts as two: the text has 9, with the caret at 4 and
  // the anchor at 8.
  QCOMPARE(text->characterCount(), 9);
  QCOMPARE(text->cursorPosition(), 4);
  int start = 0;
  int end = 0;
  text->selection(0, &start, &end);
  // The selection is reported with its smaller end first, although it was made leftwards;
  // cursorPosition above still tells where the caret is.
  QCOMPARE((std::pair{start, end}), (std::pair{4, 8}));
  QCOMPARE(text->textAtOffset(5, QAccessible::CharBoundary, &start, &end), QStringLiteral("😀"));
  QCOMPARE((std::pair{start, end}), (std::pair{5, 7}));
  QCOMPARE(text->textAtOffset(1, QAccessible::WordBoundary, &start, &end), QStringLiteral("ab"));
  QCOMPARE(text->textAtOffset(1, QAccessible::LineBoundary, &start, &end), box_->text());
  QCOMPARE(text->textAfterOffset(0, QAccessible::WordBoundary, &start, &end),
           QStringLiteral("cd😀ef"));
  // Shown characters stand where they are drawn, one after the other.
  const QRect first = text->characterRect(0);
  const QRect second = text->characterRect(1);
  QVERIFY(first.isValid() && second.isValid());
  // QRect::right() is the last pixel inside, so the next character starts one further on, without
  // gap or overlap.
  QCOMPARE(second.left(), first.right() + 1);
  QVERIFY(QRect(box_->mapToGlobal(QPoint(0, 0)), box_->size()).contains(first));
  QCOMPARE(text->offsetAtPoint(second.center()), 1);

  QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
  QVERIFY(editable != nullptr);
  // An edit by a screen reader has to take the same way to the control as typed text, which the
  // last comparison checks.
  editable->insertText(0, QStringLiteral("X"));
  QCOMPARE(box_->text(), QStringLiteral("Xab cd😀ef"));
  QCOMPARE(FromU16(control_.Text()), box_->text());
}

void LineBoxTest::screenReaderWords_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("offset");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("after");

  // Offset 3 is the first space. Neither answer may be the run of spaces itself: it is skipped in
  // both directions.
  QTest::newRow("at the end of a word") << "abc  def" << 3 << "abc"
                                        << "def";
  QTest::newRow("inside the spaces") << "abc  def" << 4 << "abc"
                                     << "def";
  QTest::newRow("punctuation after") << "abc,def" << 0 << ""
                                     << ",";
  // Offset 5 lies in "def". The comma counts as a word of its own, and with nothing behind "def"
  // the answer is empty.
  QTest::newRow("punctuation before") << "abc,def" << 5 << ","
                                      << "";
}

// Screen readers step word by word over word and punctuation runs alike, over
// the white space between them.
void LineBoxTest::screenReaderWords() {
  QFETCH(QString, text);
  QFETCH(int, offset);
  QFETCH(QString, before);
  QFETCH(QString, after);
  box_->setText(text);
  QAccessibleTextInterface* reader =
      QAccessible::queryAccessibleInterface(box_.get())->textInterface();
  int start = 0;
  int end = 0;
  QCOMPARE(reader->textBeforeOffset(offset, QAccessible::WordBoundary, &start, &end), before);
  QCOMPARE(reader->textAfterOffset(offset, QAccessible::WordBoundary, &start, &end), after);
}

// A text of 16 M code units with NUL, CR LF and surrogate pairs, written by
// the logic: the box goes to its end, copies it whole and takes a click, and
// the text stays exact. Only the shown part is laid out, so this runs in
// about the time of copying the text.
void LineBoxTest::sixteenMillionCharacters() {
  // The piece is 8 units long: "0", "A", CR, LF, the two halves of the pair, NUL and a space. It
  // goes into 16 * 1024 * 1024 units exactly, so the text is 16777216 long and ends with a whole
  // piece.
  const std::u16string piece = u"0A\r\n\U0001F600" + std::u16string(1, u'\0') + u" ";
  std::u16string text;
  text.reserve(std::size_t{16} << 20);
  while (text.size() + piece.size() <= (std::size_t{16} << 20)) {
    text += piece;
  }
  const int size = static_cast<int>(text.size());
  // Copied before the text is moved into the control, which leaves the local string unusable for
  // comparing.
  const QString expected = FromU16(text);
  control_.SetText(std::move(text));
  box_->ApplyLogicChanges();
  QCOMPARE(box_->Model().Origin(), 0);
  QTest::keyClick(box_.get(), Qt::Key_End);
  QCOMPARE(box_->cursorPosition(), size);
  QVERIFY(box_->Model().Origin() > size - 100);
  // Paints at once instead of waiting for the event loop, so drawing at the far end of the text is
  // part of the test.
  box_->repaint();
  QTest::keyClick(box_.get(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box_.get(), Qt::Key_C, Qt::ControlModifier);
  // Checked with QVERIFY, since a failing QCOMPARE would put both texts into its message.
  QVERIFY(QApplication::clipboard()->text() == expected);
  // A click among the last characters shown.
  const int target = size - static_cast<int>(piece.size());
  QTest::mouseClick(box_.get(), Qt::LeftButton, {}, {XBefore(target), box_->height() / 2});
  QCOMPARE(box_->cursorPosition(), target);
  QVERIFY(box_->text() == expected);
}

// Supplies main() with the application object and runs the slots. The generated moc code has to be
// included below it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(LineBoxTest)
#include "line_box_test.moc"
