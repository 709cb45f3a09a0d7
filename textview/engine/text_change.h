#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace textview::engine {

// What an edit did, so that the view can index the text again: [start, start
// + removed) of the old text became [start, start + inserted) of the new one.
struct EditExtent {
  int start = 0;
  int removed = 0;
  int inserted = 0;
};

// Removed texts up to this length are kept for screen readers; of a longer
// one only its length is told.
constexpr std::size_t kDescribedLength = std::size_t{1} << 16;

// The last change of a text, for screen readers: where, and the removed text
// where it was short enough to keep a copy.
struct TextChange {
  EditExtent extent;
  std::optional<std::u16string> removed;
};

inline std::optional<std::u16string> Described(std::u16string_view removed) {
  return removed.size() <= kDescribedLength ? std::optional(std::u16string(removed)) : std::nullopt;
}

}  // namespace textview::engine
