/*
 * Runs a CRC eight bytes a step through tables built from the model, and carries a register over
 * runs of zero bytes by modular multiplication. Start gives a register in the internal alignment,
 * Update takes it through the pieces in order, and Finish turns it into the CRC's value, which
 * must not be fed back to Update. The object does not change after construction: each computation
 * holds its own state, so one instance can serve several at once.
 */
#include "frames/checksum/sliced_crc.h"

#include <bit>
#include <cstring>

namespace frames::checksum {
namespace {

std::uint64_t Load(const std::uint8_t* bytes) {
  std::uint64_t word = 0;
  // The bytes may stand at any address; memcpy needs no alignment.
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

std::uint64_t LoadLittle(const std::uint8_t* bytes) {
  const std::uint64_t word = Load(bytes);
  return std::endian::native == std::endian::little ? word : __builtin_bswap64(word);
}

std::uint64_t LoadBig(const std::uint8_t* bytes) {
  const std::uint64_t word = Load(bytes);
  return std::endian::native == std::endian::big ? word : __builtin_bswap64(word);
}

// The remainder times x, modulo x^width + poly.
std::uint64_t TimesX(std::uint64_t value, int width, std::uint64_t poly) {
  // The bit shifted out stands for x^width, which equals poly modulo P: with width 8 and poly
  // 0x07, 0x80 becomes 0x07.
  const bool top = ((value >> (width - 1)) & 1) != 0;
  value = (value << 1) & WidthMask(width);
  return top ? value ^ poly : value;
}

}  // namespace

std::uint64_t MulModPoly(std::uint64_t a, std::uint64_t b, int width, std::uint64_t poly) {
  poly &= WidthMask(width);
  std::uint64_t product = 0;
  // Horner's rule from the highest term of b: the product so far times x, plus a where the bit is
  // set. a must already fit in width bits, as it is added unreduced.
  for (int bit = width - 1; bit >= 0; --bit) {
    product = TimesX(product, width, poly);
    if (((b >> bit) & 1) != 0) {
      product ^= a;
    }
  }
  return product;
}

std::uint64_t XPowModPoly(std::uint64_t exponent, int width, std::uint64_t poly) {
  poly &= WidthMask(width);
  std::uint64_t result = 1;
  std::uint64_t power = TimesX(1, width, poly);  // x mod P
  // Square and multiply: power runs through x, x^2, x^4 and so on, and exponent 5 (binary 101)
  // takes x and x^4.
  for (; exponent != 0; exponent >>= 1) {
    if ((exponent & 1) != 0) {
      result = MulModPoly(result, power, width, poly);
    }
    power = MulModPoly(power, power, width, poly);
  }
  return result;
}

SlicedCrc::SlicedCrc(const CrcModel& model) : model_(model) {
  const std::uint64_t mask = WidthMask(model.width);
  auto& first = tables_[0];
  if (model.refin) {
    // This register shifts right, so the polynomial is mirrored too: 0x8005 becomes 0xA001.
    const std::uint64_t poly = Reflect(model.poly & mask, model.width);
    for (unsigned byte = 0; byte < 256; ++byte) {
      std::uint64_t crc = byte;
      for (int bit = 0; bit < 8; ++bit) {
        crc = (crc & 1) != 0 ? (crc >> 1) ^ poly : crc >> 1;
      }
      first[byte] = crc;
    }
    for (std::size_t table = 1; table < tables_.size(); ++table) {
      for (unsigned byte = 0; byte < 256; ++byte) {
        const std::uint64_t before = tables_[table - 1][byte];
        tables_[table][byte] = (before >> 8) ^ first[before & 0xFF];
      }
    }
    return;
  }
  // Puts the register's highest bit at bit 63 for every width; a 16-bit register stands 48 bits
  // up, with zeros below it.
  shift_ = 64 - model.width;
  const std::uint64_t poly = (model.poly & mask) << shift_;
  for (unsigned byte = 0; byte < 256; ++byte) {
    std::uint64_t crc = static_cast<std::uint64_t>(byte) << 56;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 63) != 0 ? (crc << 1) ^ poly : crc << 1;
    }
    first[byte] = crc;
  }
  for (std::size_t table = 1; table < tables_.size(); ++table) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      const std::uint64_t before = tables_[table - 1][byte];
      tables_[table][byte] = (before << 8) ^ first[before >> 56];
    }
  }
}

std::uint64_t SlicedCrc::Start() const {
  const std::uint64_t init = model_.init & WidthMask(model_.width);
  return model_.refin ? Reflect(init, model_.width) : init << shift_;
}

std::uint64_t SlicedCrc::Update(std::uint64_t state, ByteView bytes) const {
  const std::uint8_t* at = bytes.data();
  std::size_t left = bytes.size();
  const auto& t = tables_;
  if (model_.refin) {
    // Byte k of the step stands k bytes from the start: it has 7 - k bytes
    // still to pass through.
    for (; left >= 8; left -= 8, at += 8) {
      // The register's low byte must meet the first byte of input, hence the little-endian load. A
      // 16-bit register alters only the first two of the eight bytes.
      const std::uint64_t x = state ^ LoadLittle(at);
      state = t[7][x & 0xFF] ^ t[6][(x >> 8) & 0xFF] ^ t[5][(x >> 16) & 0xFF] ^
              t[4][(x >> 24) & 0xFF] ^ t[3][(x >> 32) & 0xFF] ^ t[2][(x >> 40) & 0xFF] ^
              t[1][(x >> 48) & 0xFF] ^ t[0][x >> 56];
    }
    for (; left > 0; --left, ++at) {
      state = (state >> 8) ^ t[0][(state ^ *at) & 0xFF];
    }
    return state;
  }
  for (; left >= 8; left -= 8, at += 8) {
    // Here the first byte must meet the register's top byte, so the load is big-endian and the
    // first byte is taken from bits 56 to 63.
    const std::uint64_t x = state ^ LoadBig(at);
    state = t[7][x >> 56] ^ t[6][(x >> 48) & 0xFF] ^ t[5][(x >> 40) & 0xFF] ^
            t[4][(x >> 32) & 0xFF] ^ t[3][(x >> 24) & 0xFF] ^ t[2][(x >> 16) & 0xFF] ^
            t[1][(x >> 8) & 0xFF] ^ t[0][x & 0xFF];
  }
  for (; left > 0; --left, ++at) {
    state = (state << 8) ^ t[0][(state >> 56) ^ *at];
  }
  return state;
}

std::uint64_t SlicedCrc::Finish(std::uint64_t state) const {
  std::uint64_t crc = model_.refin ? state : state >> shift_;
  // A refin register is already mirrored, so the value needs reflecting only where the two flags
  // differ.
  if (model_.refin != model_.refout) {
    crc = Reflect(crc, model_.width);
  }
  return (crc ^ model_.xorout) & WidthMask(model_.width);
}

std::uint64_t SlicedCrc::ToRemainder(std::uint64_t state) const {
  return model_.refin ? Reflect(state, model_.width) : state >> shift_;
}

std::uint64_t SlicedCrc::FromRemainder(std::uint64_t remainder) const {
  return model_.refin ? Reflect(remainder, model_.width) : remainder << shift_;
}

std::uint64_t SlicedCrc::AdvanceZeros(std::uint64_t state, std::uint64_t zeroBytes) const {
  // The product works on plain remainders, so the state leaves its alignment and returns to it.
  // For 0 bytes the factor is 1 and the state is unchanged; zeroBytes must stay below 2^61, or the
  // bit count wraps.
  const std::uint64_t factor = XPowModPoly(8 * zeroBytes, model_.width, model_.poly);
  return FromRemainder(MulModPoly(ToRemainder(state), factor, model_.width, model_.poly));
}

}  // namespace frames::checksum
