#pragma once

// 添加为字段: a field made from the window's current analysis. Its position
// is the selection's first byte within its line's frame, its length the
// selected bytes, its type, order and sign the window's options, so that it
// reads what 十进制 shows; the user only names it.

#include <optional>
#include <string>
#include <vector>

#include "analysis/fields/field_frames.h"
#include "analysis/window_state.h"
#include "frames/fields/field.h"

namespace analysis {

struct FieldFromSelection {
  std::optional<frames::fields::Field> field;
  std::u16string message;  // why there is none
};

// Spaces and line breaks around the selection do not count. The selection
// must lie in one line and run from the first digit of one of its frame's
// bytes to the second digit of another. `names` are the names taken: the
// field gets the first free "字段N".
FieldFromSelection MakeFieldFromSelection(const WindowState& state,
                                          const std::vector<std::u16string>& names);

// The same where the frames are Modbus responses (addressing kRegister): the
// selection must lie in one response's values and begin at a register's
// high byte; the field's position is that register's address.
FieldFromSelection MakeRegisterFieldFromSelection(const WindowState& state,
                                                  const FieldFrames& frames,
                                                  const std::vector<std::u16string>& names);

}  // namespace analysis
