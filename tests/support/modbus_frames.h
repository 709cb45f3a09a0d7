#pragma once

// Modbus frames built from the public rules alone, with a bitwise CRC of
// their own, and long captures of polls and their answers: fixtures and
// workloads that do not come from the code under test.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace support {

using Bytes = std::vector<std::uint8_t>;

// CRC-16/MODBUS a bit at a time.
std::uint16_t ReferenceCrc16Modbus(const Bytes& bytes);

// Unit and PDU with the CRC, low byte first.
Bytes RtuFrame(std::uint8_t unit, const Bytes& pdu);
// The MBAP header (protocol 0, the length of unit and PDU), unit, PDU.
Bytes TcpFrame(std::uint16_t transaction, std::uint8_t unit, const Bytes& pdu);
// ':', unit, PDU and LRC as upper-case hex characters, CR LF.
Bytes AsciiFrame(std::uint8_t unit, const Bytes& pdu);

// A capture of a master polling its units, and where its frames are.
struct ModbusTraffic {
  struct Frame {
    std::size_t first = 0;
    std::size_t length = 0;
    bool request = false;
  };
  Bytes bytes;
  std::vector<Frame> frames;
};

// At least `size` bytes of requests each followed by its answer: reads of
// coils and registers, writes of one and of several registers, now and then
// an exception; units 1 to 16.
ModbusTraffic MakeRtuTraffic(std::size_t size, std::uint64_t seed = 0x5EED);
// The same exchanges over TCP, each request with the next transaction number.
ModbusTraffic MakeTcpTraffic(std::size_t size, std::uint64_t seed = 0x5EED);

}  // namespace support
