#include <array>
#include <span>

#include "analysis/frm_digital_tools.h"

namespace analysis {
namespace {

struct TypeEntry {
  int hexDigits;       // least digits the converter writes
  int selectionWidth;  // characters of one value in "AA BB" text
};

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

// Source group of every target group, per text length and byte order 1..3.
constexpr std::array<int, 2> kFour = {1, 0};
constexpr std::array<std::array<int, 4>, 3> kEight = {{
    {1, 0, 3, 2},
    {3, 2, 1, 0},
    {2, 3, 0, 1},
}};
constexpr std::array<std::array<int, 8>, 3> kSixteen = {{
    {1, 0, 3, 2, 5, 4, 7, 6},
    {7, 6, 5, 4, 3, 2, 1, 0},
    {6, 7, 4, 5, 2, 3, 0, 1},
}};

std::span<const int> GroupOrder(std::size_t length, int order) {
  switch (length) {
    case 4:
      return kFour;
    case 8:
      return kEight[static_cast<std::size_t>(order - 1)];
    case 16:
      return kSixteen[static_cast<std::size_t>(order - 1)];
    default:
      return {};
  }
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
  if (state_.radioType == kByte && value > 127) {
    return value - 256;
  }
  if (state_.radioType == kWord && value > 32767) {
    return value - 65536;
  }
  return value;
}

std::u16string TFrmDigitalTools::ReorderBytes(std::u16string text) const {
  const int order = state_.radioRev;
  if (order < 1 || order >= static_cast<int>(kByteOrderItems.size())) {
    return text;
  }
  if (state_.radioType == kBit) {
    return text;
  }
  if (state_.radioType == static_cast<int>(kDataTypeItems.size()) - 1) {
    return text;
  }
  const std::span<const int> groups = GroupOrder(text.size(), order);
  if (groups.empty()) {
    return text;
  }
  std::u16string result;
  result.reserve(text.size());
  for (const int group : groups) {
    result.append(text, static_cast<std::size_t>(group) * 2, 2);
  }
  return result;
}

}  // namespace analysis
