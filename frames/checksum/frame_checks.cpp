/*
 * Computes the Modbus CRC through one shared table and the Modbus LRC from a byte sum.
 */
#include "frames/checksum/frame_checks.h"

namespace frames::checksum {

namespace {
constexpr CrcModel kCrc16Modbus{16, 0x8005, 0xFFFF, true, true, 0x0000};
}  // namespace

const CrcTable& Crc16ModbusTable() {
  // Built on the first call, once even when threads race for it, then shared.
  static const CrcTable table(kCrc16Modbus);
  return table;
}

std::uint16_t Crc16Modbus(ByteView bytes) {
  return static_cast<std::uint16_t>(Crc16ModbusTable().Compute(bytes));
}

std::uint8_t ModbusLrc(ByteView bytes) {
  std::uint8_t sum = 0;
  for (const std::uint8_t byte : bytes) {
    sum = static_cast<std::uint8_t>(sum + byte);
  }
  return static_cast<std::uint8_t>(-sum);
}

}  // namespace frames::checksum
