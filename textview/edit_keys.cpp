/*
 * Translates key presses into edit commands, runs those that have a menu action, and tells whether
 * a key press types text. RunEditAction returns false for a command it has no action for, so its
 * caller can tell that nothing ran.
 */
#include "textview/edit_keys.h"

#include <algorithm>

#include <QKeyEvent>
#include <QKeySequence>

#include "textview/edit_menu.h"

namespace textview {

EditCommand EditCommandOf(const QKeyEvent& event) {
  // Without the keypad bit, Ctrl+Insert on the keypad is the same chord as on the main keys; left
  // in, it would count as another modifier and fail every chord.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  const bool control = (modifiers & Qt::ControlModifier) != 0;
  const bool shift = (modifiers & Qt::ShiftModifier) != 0;
  const bool other = (modifiers & ~(Qt::ControlModifier | Qt::ShiftModifier)) != 0;
  const int key = event.key();
  const auto chord = [&](bool withControl, bool withShift, int withKey) {
    return !other && control == withControl && shift == withShift && key == withKey;
  };
  // The chords add to the platform's own bindings, so Ctrl+Y and Ctrl+Shift+Z both redo whichever
  // of them the platform uses.
  if (event.matches(QKeySequence::Redo) || chord(true, false, Qt::Key_Y) ||
      chord(true, true, Qt::Key_Z)) {
    return EditCommand::kRedo;
  }
  if (event.matches(QKeySequence::Undo)) {
    return EditCommand::kUndo;
  }
  if (event.matches(QKeySequence::Copy) || chord(true, false, Qt::Key_Insert)) {
    return EditCommand::kCopy;
  }
  if (event.matches(QKeySequence::Cut) || chord(false, true, Qt::Key_Delete)) {
    return EditCommand::kCut;
  }
  if (event.matches(QKeySequence::Paste) || chord(false, true, Qt::Key_Insert)) {
    return EditCommand::kPaste;
  }
  if (event.matches(QKeySequence::SelectAll)) {
    return EditCommand::kSelectAll;
  }
  if (event.matches(QKeySequence::DeleteStartOfWord)) {
    return EditCommand::kDeleteWordBefore;
  }
  if (event.matches(QKeySequence::DeleteEndOfWord)) {
    return EditCommand::kDeleteWordAfter;
  }
  return EditCommand::kNone;
}

bool RunEditAction(EditCommand command, const EditMenuActions& actions) {
  switch (command) {
    case EditCommand::kUndo:
      actions.undo();
      return true;
    case EditCommand::kRedo:
      actions.redo();
      return true;
    case EditCommand::kCut:
      actions.cut();
      return true;
    case EditCommand::kCopy:
      actions.copy();
      return true;
    case EditCommand::kPaste:
      actions.paste();
      return true;
    case EditCommand::kSelectAll:
      actions.selectAll();
      return true;
    // The word deletions have no entry among the actions, so they are reported as not run.
    case EditCommand::kNone:
    case EditCommand::kDeleteWordBefore:
    case EditCommand::kDeleteWordAfter:
      return false;
  }
  return false;
}

bool TypesText(const QKeyEvent& event) {
  const QString typed = event.text();
  if (typed.isEmpty()) {
    return false;
  }
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  // Ctrl with Alt passes because Windows reports AltGr that way, and AltGr types characters on
  // many layouts.
  if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) {
    return false;
  }
  // One control character rejects the whole text, so Enter (0x0D), Tab (0x09) and Delete (0x7F)
  // don't count as typing. Surrogates lie above 0x7F, so characters stored as two units pass.
  return std::all_of(typed.begin(), typed.end(), [](QChar c) {
    const char16_t unit = c.unicode();
    return unit >= 0x20 && unit != 0x7F;
  });
}

}  // namespace textview
