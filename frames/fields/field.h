#pragma once

// A field of a frame: where it stands, how its bytes read, and how the
// reading is scaled and named. A value type; the list of them is what the
// window 字段表 reads in every frame and what its JSON file holds.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frames/fields/decimal.h"

namespace frames::fields {

enum class FieldType : std::uint8_t {
  kBit,
  kByte,
  kWord,
  kDword,
  kQword,
  kFloat,
  kDouble,
  kString,
  kBcd,
};
inline constexpr std::array<std::u16string_view, 9> kFieldTypeNames = {
    u"BIT", u"BYTE", u"WORD", u"DWORD", u"QWORD", u"FLOAT", u"DOUBLE", u"STRING", u"BCD"};
// The byte orders of 高低位反转, by their index in the window's options.
inline constexpr std::array<std::u16string_view, 4> kOrderNames = {u"ABCD", u"BADC", u"DCBA",
                                                                   u"CDAB"};

// What a field's position counts: bytes from the start of the frame, or the
// address of a register (two bytes) in a frame of registers.
enum class Addressing : std::uint8_t { kByte, kRegister };

// Lengths of the types whose length the user chooses.
inline constexpr std::uint32_t kMaxBitBytes = 4;  // the window's BIT reads 32 bits
inline constexpr std::uint32_t kMaxBcdBytes = 4;
inline constexpr std::uint32_t kMaxStringBytes = 1024;

struct Field {
  std::u16string name;
  std::uint32_t at = 0;  // byte offset, or register address
  FieldType type = FieldType::kWord;
  std::uint32_t length = 2;  // bytes
  int order = 0;             // index into kOrderNames
  bool isSigned = false;
  Decimal scale = Decimal::One();
  Decimal offset;
  std::u16string unit;
  // BYTE and WORD: the names of the bits, bit 0 (the least significant)
  // first; an empty name leaves its bit unnamed. A field with a named bit
  // reads as the names of its set bits.
  std::vector<std::u16string> bitNames;

  bool operator==(const Field&) const = default;
};

struct FieldList {
  Addressing addressing = Addressing::kByte;
  std::vector<Field> fields;

  bool operator==(const FieldList&) const = default;
};

std::u16string_view TypeName(FieldType type);
std::optional<FieldType> TypeNamed(std::u16string_view name);

// The length of the types of one width; none for BIT, STRING and BCD.
std::optional<std::uint32_t> FixedLength(FieldType type);
// Whether the type reads a number (everything but BIT and STRING).
bool IsNumeric(FieldType type);
// BYTE, WORD, DWORD and QWORD have a sign to choose.
bool HasSign(FieldType type);
// The byte order changes a reading of 2, 4 or 8 bytes, except BIT and
// STRING, which the window reads in the order of the data.
bool OrderApplies(FieldType type, std::uint32_t length);
// How many bits can be named: 8 for BYTE, 16 for WORD, 0 otherwise.
std::size_t NameableBits(FieldType type);
// Whether any bit has a name.
bool HasFlags(const Field& field);
bool IsScaled(const Field& field);

// A field of the type with every property the type does not use at its
// default (length, order, sign, bit names), the others kept: what a change of
// the type leaves.
Field WithType(Field field, FieldType type);

// What is wrong with the field, in words for the user; none when nothing is.
std::optional<std::u16string> FieldProblem(const Field& field, Addressing addressing);
// The first problem of the list: a field's, named by its number and name, or
// two fields of one name.
std::optional<std::u16string> ListProblem(const FieldList& list);

// "温度（°C）", or the name alone without a unit.
std::u16string FieldHeader(const Field& field);

// The bit names as the editor shows them: "0=过温; 1=欠压".
std::u16string BitNamesText(const std::vector<std::u16string>& names);
// The editor's text back into names, for a type with `bits` bits; the
// message when it does not read.
struct BitNamesParse {
  std::optional<std::vector<std::u16string>> names;
  std::u16string message;
};
BitNamesParse ParseBitNames(std::u16string_view text, std::size_t bits);

}  // namespace frames::fields
