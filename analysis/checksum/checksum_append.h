#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "analysis/text_control.h"
#include "frames/checksum/trailing_checks.h"

namespace analysis {

// 添加校验: the algorithm's value over the bytes of ChecksumPart, inserted
// as pairs in the order right after the part's last byte, as one change of
// the data text (one step to undo); the selection then covers the frame,
// from its first byte through the check. On input it cannot read, or none,
// the message that says why, and nothing changes.
std::optional<std::u16string> AppendChecksum(TextControl& data, std::size_t algorithm,
                                             frames::checksum::CheckForm order);

}  // namespace analysis
