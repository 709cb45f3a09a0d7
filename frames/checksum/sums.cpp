/*
 * Computes the additive and XOR checks over a range of bytes, with ComputeSum choosing the routine
 * and cutting plain sums to their width. Totals are gathered in 64 bits and reduced late, which
 * leaves the result modulo the check's modulus unchanged. Fletcher and Adler also reduce along the
 * way, since their second sum grows with the square of the length. An empty range is valid:
 * Adler-32 then gives 1 and the Internet checksum 0xFFFF.
 */
#include "frames/checksum/sums.h"

#include <algorithm>

namespace frames::checksum {
namespace {

// Blocks short enough that 64-bit sums of sums cannot overflow before they
// are reduced: n^2 * 65535 stays far below 2^64 for n = 2^16.
constexpr std::size_t kBlock = std::size_t{1} << 16;

std::uint64_t ByteSum(ByteView bytes) {
  std::uint64_t sum = 0;
  for (const std::uint8_t byte : bytes) {
    sum += byte;
  }
  return sum;
}

// The 16-bit words of the bytes, added without carry out: high byte first
// when `highFirst`, and an odd last byte with a zero partner.
std::uint64_t WordSum(ByteView bytes, bool highFirst) {
  std::uint64_t high = 0;  // the bytes that stand in the words' high halves
  std::uint64_t low = 0;
  const std::size_t pairs = bytes.size() / 2;
  for (std::size_t pair = 0; pair < pairs; ++pair) {
    high += bytes[2 * pair];
    low += bytes[2 * pair + 1];
  }
  if (bytes.size() % 2 != 0) {
    // The odd byte comes first in its word, so it joins the first bytes before any swap.
    high += bytes.back();
  }
  // Swapping the totals is the same as swapping the bytes of each word: 01 02 03 gives 0x0402 high
  // byte first and 0x0204 low byte first.
  if (!highFirst) {
    std::swap(high, low);
  }
  return (high << 8) + low;
}

std::uint64_t Fletcher16(ByteView bytes) {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
    for (const std::uint8_t byte : bytes.subspan(at, std::min(kBlock, bytes.size() - at))) {
      first += byte;
      second += first;
    }
    // Also runs after a short last block, so both sums are below 255 on return. The bytes 01 02
    // give first 3 and second 4, hence 0x0403.
    first %= 255;
    second %= 255;
  }
  return second << 8 | first;
}

std::uint64_t Fletcher32(ByteView bytes) {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  const std::size_t words = (bytes.size() + 1) / 2;
  for (std::size_t word = 0; word < words; ++word) {
    const std::size_t at = 2 * word;
    const std::uint64_t value =
        bytes[at] | (at + 1 < bytes.size() ? std::uint64_t{bytes[at + 1]} << 8 : 0);
    first += value;
    second += first;
    // The block is counted in words here; a part block at the end is reduced by the return.
    if ((word + 1) % kBlock == 0) {
      first %= 65535;
      second %= 65535;
    }
  }
  return (second % 65535) << 16 | first % 65535;
}

std::uint64_t Adler32(ByteView bytes) {
  // Starting at 1 makes leading zero bytes count: each adds 1 to the second sum.
  std::uint64_t first = 1;
  std::uint64_t second = 0;
  for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
    for (const std::uint8_t byte : bytes.subspan(at, std::min(kBlock, bytes.size() - at))) {
      first += byte;
      second += first;
    }
    first %= 65521;
    second %= 65521;
  }
  return second << 16 | first;
}

std::uint64_t InternetChecksum(ByteView bytes) {
  std::uint64_t sum = WordSum(bytes, true);
  // Folds the carries back in, again if the fold itself carries: 0x1FFFF becomes 0x10000, then 1.
  while ((sum >> 16) != 0) {
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  return ~sum & 0xFFFF;
}

}  // namespace

int SumWidth(SumKind kind) {
  switch (kind) {
    case SumKind::kSum8:
    case SumKind::kSum8Negated:
    case SumKind::kSum8Inverted:
    case SumKind::kLrc:
    case SumKind::kXor8:
      return 8;
    case SumKind::kSum16:
    case SumKind::kWordSum16High:
    case SumKind::kWordSum16Low:
    case SumKind::kFletcher16:
    case SumKind::kInternet:
      return 16;
    case SumKind::kSum32:
    case SumKind::kFletcher32:
    case SumKind::kAdler32:
      return 32;
  }
  // Reached only by a value outside the enumeration.
  return 8;
}

std::uint64_t ComputeSum(SumKind kind, ByteView bytes) {
  switch (kind) {
    case SumKind::kSum8:
      return ByteSum(bytes) & 0xFF;
    case SumKind::kSum8Negated:
    case SumKind::kLrc:
      // Unsigned subtraction wraps, and the mask keeps the low byte: a sum of 0x104 gives 0xFC.
      return (0 - ByteSum(bytes)) & 0xFF;
    case SumKind::kSum8Inverted:
      return ~ByteSum(bytes) & 0xFF;
    case SumKind::kSum16:
      return ByteSum(bytes) & 0xFFFF;
    case SumKind::kSum32:
      return ByteSum(bytes) & 0xFFFFFFFF;
    case SumKind::kWordSum16High:
      return WordSum(bytes, true) & 0xFFFF;
    case SumKind::kWordSum16Low:
      return WordSum(bytes, false) & 0xFFFF;
    case SumKind::kXor8: {
      std::uint8_t value = 0;
      for (const std::uint8_t byte : bytes) {
        value ^= byte;
      }
      return value;
    }
    case SumKind::kFletcher16:
      return Fletcher16(bytes);
    case SumKind::kFletcher32:
      return Fletcher32(bytes);
    case SumKind::kAdler32:
      return Adler32(bytes);
    case SumKind::kInternet:
      return InternetChecksum(bytes);
  }
  return 0;
}

}  // namespace frames::checksum
