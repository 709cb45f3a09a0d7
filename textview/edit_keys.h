#pragma once

class QKeyEvent;

namespace textview {

struct EditMenuActions;

// The edit commands that keys give both text views.
enum class EditCommand {
  kNone,
  kUndo,
  kRedo,
  kCut,
  kCopy,
  kPaste,
  kSelectAll,
  kDeleteWordBefore,
  kDeleteWordAfter,
};

// The platform's keys of each command, and the ones users bring from other
// systems (Ctrl+Y and Ctrl+Shift+Z redo, Ctrl/Shift+Insert, Shift+Delete).
EditCommand EditCommandOf(const QKeyEvent& event);

// Runs the edit menu's action of the command (undo, redo, cut, copy, paste,
// select all); false for a command that has none there.
bool RunEditAction(EditCommand command, const EditMenuActions& actions);

// Whether the key types its text: not a control character, and not a chord
// with Ctrl (but AltGr, which types).
bool TypesText(const QKeyEvent& event);

}  // namespace textview
