#pragma once

#include <cstddef>
#include <string_view>

#include <QString>

namespace textview {

// The logic's texts and Qt's are both UTF-16: a view of a QString copies
// nothing, and a QString is made from a view with one copy.
inline std::u16string_view ViewOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QString FromView(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace textview
