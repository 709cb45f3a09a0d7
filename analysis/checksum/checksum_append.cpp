/*
 * Computes a checksum over the chosen part of the data text and writes it in after the part's last
 * digit. The part is decoded first, and a reading problem returns before the control is touched.
 * Positions are worked out on the old text, then the insertion is made and the frame selected.
 */
#include "analysis/checksum/checksum_append.h"

#include "analysis/checksum/checksum_table.h"
#include "analysis/dump_bytes.h"
#include "analysis/dump_text.h"
#include "frames/checksum/algorithms.h"

namespace analysis {

std::optional<std::u16string> AppendChecksum(TextControl& data, std::size_t algorithm,
                                             frames::checksum::CheckForm order) {
  const DataPart part = ChecksumPart(data);
  const std::u16string_view text =
      std::u16string_view(data.Text()).substr(part.position, part.length);
  const DumpBytes read = DecodeDump(text);
  const bool wholeText = data.SelLength() == 0;
  if (std::optional<std::u16string> problem =
          ChecksumReadingProblem(text, part.position, wholeText, read)) {
    return u"无法添加校验：" + *problem;
  }
  const WideValue value = frames::checksum::ChecksumEngines::Get().Compute(algorithm, read.bytes);
  // After the last digit, before any space or line break that follows it.
  std::size_t last = text.size();
  // Ends at a digit at the latest, because a part without bytes was refused above.
  while (IsDumpSeparator(text[last - 1])) {
    --last;
  }
  const std::size_t first = read.checkpoints.front().charIndex;
  const std::size_t at = part.position + last;
  std::u16string inserted = u" " + ValueHex(value, AlgorithmWidth(algorithm), order);
  const std::u16string& all = data.Text();
  const bool digitFollows = at < all.size() && !IsDumpSeparator(all[at]);
  // Taken before the space below is added, so the final selection ends at the check's last digit.
  const auto checkEnd = static_cast<int>(at + inserted.size());
  // Keeps the check from running into digits that stand right after the part.
  if (digitFollows) {
    inserted += u' ';
  }
  data.SetSelStart(static_cast<int>(at));
  data.ReplaceSelection(std::move(inserted));
  const auto frameStart = static_cast<int>(part.position + first);
  data.SetSelStart(frameStart);
  data.SetSelLength(checkEnd - frameStart);
  return std::nullopt;
}

}  // namespace analysis
