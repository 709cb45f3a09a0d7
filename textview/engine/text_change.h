#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "textview/engine/edit_history.h"

namespace textview::engine {

// Texts up to this length are told to screen readers whole; a longer change
// is told in part.
constexpr std::size_t kDescribedLength = std::size_t{1} << 16;

// The last change of a text, for screen readers: where, and the removed text
// where it was short enough to keep a copy.
struct TextChange {
  EditExtent extent;
  std::optional<std::u16string> removed;
};

inline std::optional<std::u16string> Described(const std::u16string& removed) {
  return removed.size() <= kDescribedLength ? std::optional(removed) : std::nullopt;
}

}  // namespace textview::engine
