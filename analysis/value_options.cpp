/*
 * Derives from the selected data type how many digits a value needs, how wide it is in hex text,
 * and how its sign and byte order are treated. The methods read state_ without changing it, and
 * the two table lookups give 0 for an index outside the table.
 */
#include <array>
#include <utility>

#include "analysis/byte_order.h"
#include "analysis/frm_digital_tools.h"

namespace analysis {
namespace {

struct TypeEntry {
  int hexDigits;       // least digits the converter writes
  int selectionWidth;  // characters of one value in "AA BB" text
};

// Rows are found by radioType, so they must stay in the order of kDataTypeItems. Four bytes take 8
// digits and 3 spaces, hence 11.
constexpr std::array<TypeEntry, kDataTypeItems.size()> kTypeTable = {{
    {2, 2},   // BIT
    {2, 2},   // BYTE
    {4, 5},   // WORD
    {8, 11},  // DWORD
    {8, 11},  // FLOAT
    {0, 0},   // STRING
}};

bool IsTypeIndex(int index) {
  return index >= 0 && index < static_cast<int>(kTypeTable.size());
}

}  // namespace

int TFrmDigitalTools::HexDigitsForType() const {
  return IsTypeIndex(state_.radioType)
             ? kTypeTable[static_cast<std::size_t>(state_.radioType)].hexDigits
             : 0;
}

int TFrmDigitalTools::SelectionWidthForType() const {
  return IsTypeIndex(state_.radioType)
             ? kTypeTable[static_cast<std::size_t>(state_.radioType)].selectionWidth
             : 0;
}

std::int32_t TFrmDigitalTools::ApplySign(std::int32_t value) const {
  if (!state_.chkIsSign) {
    return value;
  }
  // Values above the signed maximum wrap: byte 200 becomes -56.
  if (state_.radioType == kByte && value > 127) {
    return value - 256;
  }
  if (state_.radioType == kWord && value > 32767) {
    return value - 65536;
  }
  return value;
}

std::u16string TFrmDigitalTools::ReorderBytes(std::u16string text) const {
  if (state_.radioType == kBit) {
    return text;
  }
  // The last item is STRING, whose text is returned unchanged.
  if (state_.radioType == static_cast<int>(kDataTypeItems.size()) - 1) {
    return text;
  }
  return RearrangeByteGroups(std::move(text), state_.radioRev);
}

}  // namespace analysis
