#pragma once

// Edits of the field list as the window's editor makes them: a property of
// a field set from the text typed into its cell, a field added, removed or
// moved. An edit that does not read, or would leave the list invalid, leaves
// it as it was and says why.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "frames/fields/field.h"

namespace frames::fields {

enum class FieldProperty {
  kName,
  kAt,
  kType,
  kLength,
  kOrder,
  kSigned,  // "1" or "0"
  kScale,
  kOffset,
  kUnit,
  kBits,
};

struct FieldEdit {
  std::optional<FieldList> list;
  std::u16string message;
};

FieldEdit EditField(const FieldList& list, std::size_t index, FieldProperty property,
                    std::u16string_view text, char16_t decimalSeparator);

// The text a property's cell shows and its editor starts from.
std::u16string PropertyText(const Field& field, FieldProperty property, char16_t decimalSeparator);

// A field appended after the others: a WORD at the byte (or register)
// after the last field's end, with the first free name 字段N.
FieldList WithNewField(FieldList list);
// A field that comes with its own name (添加为字段) gets a free one if the
// name is taken.
FieldList WithField(FieldList list, Field field);
FieldList WithoutField(FieldList list, std::size_t index);
// Moves the field one place up (-1) or down (+1), where there is a place.
FieldList WithFieldMoved(FieldList list, std::size_t index, int step);

}  // namespace frames::fields
