/*
 * Appends one line to the notes from the position, type, selected text and result as the window
 * holds them at the click, recomputing nothing.
 */
#include <string>

#include "analysis/frm_digital_tools.h"

namespace analysis {

void TFrmDigitalTools::btAddClick() {
  const std::u16string_view rearranged = state_.radioRev != 0 ? u"反转" : u"";
  // An index outside kDataTypeItems, such as -1, gives an empty type name instead of an
  // out-of-range read.
  const std::u16string_view typeItem =
      state_.radioType >= 0 && state_.radioType < static_cast<int>(kDataTypeItems.size())
          ? kDataTypeItems[static_cast<std::size_t>(state_.radioType)]
          : u"";
  std::u16string line;
  line.append(u"位置:")
      .append(state_.txtPos.Text())
      .append(u" ,取数")
      .append(typeItem)
      .append(u" [")
      .append(state_.txtSelect.Text())
      .append(u"]  ")
      .append(rearranged)
      .append(u"计算：")
      .append(state_.txt10.Text())
      .append(u"  说明：");
  state_.txtNote.AddLine(line);
}

}  // namespace analysis
