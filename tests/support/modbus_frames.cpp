/*
 * Generates Modbus traffic and the frames it is made of. Exchange draws a request and a matching
 * answer as PDUs, MakeTraffic wraps both through the frame function it is given and appends them
 * to one byte stream, and it records where each frame lies and whether it is a request. One
 * generator serves the whole run, so the order of the draws decides the traffic a seed gives.
 */
#include "tests/support/modbus_frames.h"

#include <random>
#include <utility>

namespace support {
namespace {

// Modbus sends its 16-bit fields high byte first; bits above 16 are dropped.
void AppendWord(Bytes& bytes, unsigned word) {
  bytes.push_back(static_cast<std::uint8_t>(word >> 8));
  bytes.push_back(static_cast<std::uint8_t>(word));
}

// One request and its answer, as PDUs.
std::pair<Bytes, Bytes> Exchange(std::mt19937_64& random) {
  const auto draw = [&random](unsigned low, unsigned high) {
    // The standard does not fix how this distribution uses the generator, so a seed may give other
    // traffic with another standard library.
    return std::uniform_int_distribution<unsigned>(low, high)(random);
  };
  const unsigned address = draw(0, 9000);
  Bytes request;
  Bytes answer;
  switch (draw(0, 7)) {
    case 0:
    case 1:
    case 2: {  // read holding or input registers
      const auto function = static_cast<std::uint8_t>(draw(3, 4));
      const unsigned count = draw(1, 16);
      request = {function};
      AppendWord(request, address);
      AppendWord(request, count);
      // One read in 16 on average is answered by an exception: the function code with its top bit
      // set, then a code byte.
      if (draw(0, 15) == 0) {
        answer = {static_cast<std::uint8_t>(function | 0x80), 0x02};
        break;
      }
      answer = {function, static_cast<std::uint8_t>(2 * count)};
      for (unsigned index = 0; index < count; ++index) {
        AppendWord(answer, draw(0, 0xFFFF));
      }
      break;
    }
    case 3: {  // read coils
      const unsigned count = draw(1, 40);
      request = {0x01};
      AppendWord(request, address);
      AppendWord(request, count);
      // Coils are packed eight to a byte and rounded up, so 10 coils take 2 bytes.
      answer = {0x01, static_cast<std::uint8_t>((count + 7) / 8)};
      for (unsigned index = 0; index < (count + 7) / 8; ++index) {
        answer.push_back(static_cast<std::uint8_t>(draw(0, 255)));
      }
      break;
    }
    case 4:
    case 5: {  // write one register: the answer repeats it
      request = {0x06};
      AppendWord(request, address);
      AppendWord(request, draw(0, 0xFFFF));
      answer = request;
      break;
    }
    default: {  // write several registers
      const unsigned count = draw(1, 8);
      request = {0x10};
      AppendWord(request, address);
      AppendWord(request, count);
      request.push_back(static_cast<std::uint8_t>(2 * count));
      for (unsigned index = 0; index < count; ++index) {
        AppendWord(request, draw(0, 0xFFFF));
      }
      answer = {0x10};
      AppendWord(answer, address);
      AppendWord(answer, count);
      break;
    }
  }
  return {request, answer};
}

template <typename Frame>
ModbusTraffic MakeTraffic(std::size_t size, std::uint64_t seed, Frame frame) {
  std::mt19937_64 random(seed);
  ModbusTraffic traffic;
  traffic.bytes.reserve(size + 600);
  unsigned transaction = 0;
  // The size is a lower limit: whole exchanges are added until it is reached, and the last may run
  // past it.
  while (traffic.bytes.size() < size) {
    const auto unit = static_cast<std::uint8_t>(1 + random() % 16);
    const auto [request, answer] = Exchange(random);
    for (const Bytes* pdu : {&request, &answer}) {
      // Request and answer share the transaction number and the unit. The number wraps to 0 after
      // 65535.
      const Bytes bytes = frame(static_cast<std::uint16_t>(transaction), unit, *pdu);
      // The offset must be taken before the frame's bytes are appended.
      traffic.frames.push_back({traffic.bytes.size(), bytes.size(), pdu == &request});
      traffic.bytes.insert(traffic.bytes.end(), bytes.begin(), bytes.end());
    }
    ++transaction;
  }
  return traffic;
}

}  // namespace

std::uint16_t ReferenceCrc16Modbus(const Bytes& bytes) {
  unsigned crc = 0xFFFF;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
      // Works from the lowest bit up, so the polynomial 0x8005 appears bit-reversed as 0xA001 and
      // the register shifts right.
      crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
  }
  return static_cast<std::uint16_t>(crc);
}

Bytes RtuFrame(std::uint8_t unit, const Bytes& pdu) {
  Bytes frame{unit};
  frame.insert(frame.end(), pdu.begin(), pdu.end());
  const std::uint16_t crc = ReferenceCrc16Modbus(frame);
  // The CRC goes low byte first, unlike the words inside the PDU, and covers the unit byte as
  // well.
  frame.push_back(static_cast<std::uint8_t>(crc));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  return frame;
}

Bytes TcpFrame(std::uint16_t transaction, std::uint8_t unit, const Bytes& pdu) {
  Bytes frame;
  AppendWord(frame, transaction);
  AppendWord(frame, 0);
  // The length field counts the unit byte and the PDU, but not the six bytes up to and including
  // itself.
  AppendWord(frame, static_cast<unsigned>(pdu.size() + 1));
  frame.push_back(unit);
  frame.insert(frame.end(), pdu.begin(), pdu.end());
  return frame;
}

Bytes AsciiFrame(std::uint8_t unit, const Bytes& pdu) {
  Bytes data{unit};
  data.insert(data.end(), pdu.begin(), pdu.end());
  std::uint8_t sum = 0;
  for (const std::uint8_t byte : data) {
    sum = static_cast<std::uint8_t>(sum + byte);
  }
  // The check byte is the negated sum, so the data with it adds up to 0 modulo 256: unit 01 and
  // PDU 03 sum to 04 and get FC. It is computed on the raw bytes, before they become hex digits.
  data.push_back(static_cast<std::uint8_t>(-sum));
  static constexpr char kDigits[] = "0123456789ABCDEF";
  Bytes frame{':'};
  for (const std::uint8_t byte : data) {
    frame.push_back(static_cast<std::uint8_t>(kDigits[byte >> 4]));
    frame.push_back(static_cast<std::uint8_t>(kDigits[byte & 0x0F]));
  }
  frame.push_back('\r');
  frame.push_back('\n');
  return frame;
}

ModbusTraffic MakeRtuTraffic(std::size_t size, std::uint64_t seed) {
  return MakeTraffic(size, seed, [](std::uint16_t, std::uint8_t unit, const Bytes& pdu) {
    return RtuFrame(unit, pdu);
  });
}

ModbusTraffic MakeTcpTraffic(std::size_t size, std::uint64_t seed) {
  return MakeTraffic(size, seed,
                     [](std::uint16_t transaction, std::uint8_t unit, const Bytes& pdu) {
                       return TcpFrame(transaction, unit, pdu);
                     });
}

}  // namespace support
