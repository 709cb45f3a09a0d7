#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/text_control.h"
#include "convert/byte_text.h"
#include "convert/dump_text.h"

namespace analysis {

// The bytes of a part of the data text that starts at `position`, read as
// 全部读数 reads them: spaces, CR and LF are left out, the rest is read in
// pairs of hex digits. Throws ConversionError naming the position in the data
// text of a character that is not a hex digit, or of a digit left alone, and
// ConversionStopped when `stop` asks for it between slices of the text.
convert::Bytes DataTextBytes(std::u16string_view part, std::size_t position,
                             const convert::StopAsked& stop = {});

struct DumpBytes;
// The message DataTextBytes throws for what was read of the part, if any.
std::optional<std::u16string> DataTextProblem(std::u16string_view part, std::size_t position,
                                              const DumpBytes& read);

// What 复制为 writes.
enum class CopyForm { kCompactHex, kCArray, kPythonBytes, kBase64 };
std::u16string BytesAs(CopyForm form, convert::ByteView bytes, const convert::StopAsked& stop = {});

// The part of the data text that 复制为 (the selection) and 保存字节 (the
// selection, or the whole text when nothing is selected) read.
struct DataPart {
  std::size_t position = 0;
  std::size_t length = 0;
};
DataPart SelectedPart(const TextControl& data);
DataPart PartToSave(const TextControl& data);

}  // namespace analysis
