#pragma once

#include <array>
#include <string>
#include <string_view>

#include "analysis/text_control.h"

namespace analysis {

enum DataType : int { kBit = 0, kByte = 1, kWord = 2, kDword = 3, kFloat = 4, kString = 5 };

inline constexpr std::array<std::u16string_view, 6> kDataTypeItems = {
    u"BIT", u"BYTE", u"WORD", u"DWORD", u"FLOAT", u"STRING"};
inline constexpr std::array<std::u16string_view, 4> kByteOrderItems = {
    u"原始AABBCCDD", u"反成BBAADDCC", u"反成DDCCBBAA", u"反成CCDDAABB"};
// The names engineers know the byte orders by, beside the items' own texts.
inline constexpr std::array<std::u16string_view, 4> kByteOrderNames = {u"ABCD", u"BADC", u"DCBA",
                                                                       u"CDAB"};

// Everything the window holds, as values, with the initial state of a new window.
struct WindowState {
  TextControl txtData;
  TextControl txtNote;
  int radioType = kWord;
  int radioRev = 0;
  bool chkIsSign = false;
  TextControl txtPos;
  TextControl txtSelect;
  TextControl txtTrueSelect;
  TextControl txt10;
  TextControl txt10Tools;
  TextControl txt16Tools;
  // The first panel of StatusBar1: where the last bytes brought in came from
  // and how many there were; its tooltip holds the whole of it.
  std::u16string statusPanel0;
  std::u16string statusPanel0Hint;
  std::u16string statusPanel2;  // the third panel of StatusBar1: the last error
  // The user's regional decimal separator; the view keeps it current.
  char16_t decimalSeparator = u'.';
};

}  // namespace analysis
