#pragma once

// Splits a fuzzer's bytes into the arguments of one call: small numbers,
// flags and texts drawn from an alphabet of tokens. Reading past the end gives
// zeros, so every byte string is a valid input.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

using Alphabet = std::span<const std::u16string_view>;

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Exhausted() const { return pos_ >= size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool Bool() { return (Byte() & 1) != 0; }
  // 0 to n - 1 (0 when n is 0), from as few bytes as n needs.
  std::size_t Below(std::size_t n);
  // Up to maxTokens tokens; a byte past the alphabet's end reads a raw code
  // unit from the next two bytes, so any UTF-16 text can appear.
  std::u16string Text(Alphabet alphabet, std::size_t maxTokens);

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Tokens of hand-typed or pasted data: hex digits of both cases, the white
// space that pastes bring, U+0000, lone surrogates and a surrogate pair.
extern const Alphabet kDataAlphabet;
// Tokens of typed numbers: digits, signs, prefixes, separators, exponents.
extern const Alphabet kNumberAlphabet;

}  // namespace fuzz
