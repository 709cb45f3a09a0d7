#pragma once

// The choice among the readings that a text could have: the one that fits,
// or a refusal that says why.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "convert/dump_text.h"

namespace convert::dump {

// One way of reading the whole text, named for messages.
struct Reading {
  std::u16string name;  // "xxd", "od（偏移为八进制）"
  std::function<DumpBytes(const DumpLimits& limits)> read;
};

// The bytes of the reading that fits the text, the first where several give
// the same bytes. When none fits, the error of the one that read furthest
// stands, an ambiguity before any other. When two fit with different bytes,
// the text is refused as ambiguous where their bytes part, naming both, with
// `remedy` after. The stop is asked before each reading, too.
DumpBytes OnlyReading(std::span<const Reading> readings, const DumpLimits& limits,
                      std::u16string_view remedy);

}  // namespace convert::dump
