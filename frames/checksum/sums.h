#pragma once

#include <cstdint>

#include "frames/checksum/crc.h"

namespace frames::checksum {

// The simple checks that frames carry besides CRCs. Words of 16 bits are
// read from pairs of bytes; an odd last byte is a word with a zero byte in
// the place of its missing partner (as RFC 1071 pads).
enum class SumKind : std::uint8_t {
  kSum8,           // the bytes added, modulo 2^8
  kSum8Negated,    // its two's complement: the Intel HEX record checksum
  kSum8Inverted,   // its one's complement
  kSum16,          // the bytes added, modulo 2^16
  kSum32,          // the bytes added, modulo 2^32
  kWordSum16High,  // 16-bit words, high byte first, added modulo 2^16
  kWordSum16Low,   // 16-bit words, low byte first, added modulo 2^16
  kLrc,            // Modbus ASCII: the two's complement of the byte sum
  kXor8,           // the bytes XORed (BCC)
  kFletcher16,     // sums of bytes modulo 255, the second in the high byte
  kFletcher32,     // sums of 16-bit words, low byte first, modulo 65535
  kAdler32,        // RFC 1950: sums modulo 65521, the first starting at 1
  kInternet,       // RFC 1071: one's complement of the one's-complement sum
};

inline constexpr int kSumKindCount = 13;

// How many bits the sum's value has.
int SumWidth(SumKind kind);

std::uint64_t ComputeSum(SumKind kind, ByteView bytes);

}  // namespace frames::checksum
