#pragma once

#include <cstdint>

#include "frames/checksum/crc.h"

namespace frames::checksum {

// CRC-16/MODBUS: the check of a Modbus RTU frame, sent low byte first.
std::uint16_t Crc16Modbus(ByteView bytes);
// Its table, for a CRC that runs on piece by piece (a frame whose end is
// looked for): over a whole frame with its CRC the register finishes at 0.
const CrcTable& Crc16ModbusTable();

// The LRC of Modbus ASCII: the two's complement of the 8-bit sum of the
// bytes (the frame's address to its last data byte, as bytes, not as the
// characters that carry them).
std::uint8_t ModbusLrc(ByteView bytes);

}  // namespace frames::checksum
