#pragma once

// The field list as a small JSON file:
//
//   {
//     "format": "vexlorhex-fields",
//     "version": 1,
//     "fields": [
//       {"name": "温度", "byte": 3, "type": "WORD", "order": "CDAB", "signed": true,
//        "scale": 0.1, "offset": -40, "unit": "°C"},
//       {"name": "状态", "byte": 5, "type": "BYTE", "bits": ["过温", "欠压"]},
//       {"name": "型号", "byte": 8, "type": "STRING", "length": 6}
//     ]
//   }
//
// A field names a byte offset ("byte") or, in a list for frames of
// registers, a register address ("register"). "length" is needed only where
// the type leaves it open (BIT, STRING, BCD); "order" (ABCD), "signed"
// (false), "scale" (1), "offset" (0), "unit" ("") and "bits" ([]) may be left
// out. Scale and offset are read as the decimals they are written as.

#include <optional>
#include <string>
#include <string_view>

#include "frames/fields/field.h"

namespace frames::fields {

inline constexpr std::string_view kFieldListFormat = "vexlorhex-fields";
inline constexpr int kFieldListVersion = 1;
// A field list is a small file; anything larger is not one.
inline constexpr std::size_t kMaxFieldListBytes = std::size_t{4} << 20;

struct FieldListRead {
  std::optional<FieldList> list;
  // What is wrong and where: the line and column, and the field.
  std::u16string message;
};

// The whole list or nothing: a file that is not a field list, or any field
// that is not valid, gives only the message.
FieldListRead ReadFieldList(std::string_view utf8);

// UTF-8, two spaces of indent, one field per line, a line break at the end.
std::string WriteFieldList(const FieldList& list);

}  // namespace frames::fields
