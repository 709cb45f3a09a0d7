#pragma once

#include "convert/control_picture.h"

namespace analysis {

// Spaces and line breaks part the bytes of a pasted dump; they are not data.
constexpr bool IsDumpSeparator(char16_t c) {
  return c == u' ' || c == u'\r' || c == u'\n';
}

// How a control character shows (one rule with the messages of convert/).
using convert::ControlPicture;

}  // namespace analysis
