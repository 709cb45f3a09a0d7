"""Checksums computed by real implementations, for checksum_tests.

Reads cases from the file named first, one a line, and writes one result a
line to the file named second, in the same order:

    crc WIDTH POLY INIT REFLECTED XOROUT HEX   -> the CRC by crcmod (hex)
    zlib HEX                                   -> zlib.crc32 and zlib.adler32 (hex)

then the Modbus frames that pymodbus's framers build for a set of requests
and responses, one a line: "rtu HEX" and "ascii HEX" (the ASCII frame's
characters as bytes). Parameters are the catalogue's (Rocksoft) ones; crcmod
takes the polynomial with its top bit and, as its initial value, the CRC of
the empty message.
"""

import sys
import zlib

import crcmod
from pymodbus import bit_read_message as bit_read
from pymodbus import bit_write_message as bit_write
from pymodbus import register_read_message as register_read
from pymodbus import register_write_message as register_write
from pymodbus.factory import ClientDecoder, ServerDecoder
from pymodbus.framer.ascii_framer import ModbusAsciiFramer
from pymodbus.framer.rtu_framer import ModbusRtuFramer
from pymodbus.pdu import ExceptionResponse


def reflect(value, width):
    return int(format(value, "0%db" % width)[::-1], 2)


def crc(fields):
    width, poly, init, reflected, xorout = (int(f, 16) for f in fields[:5])
    data = bytes.fromhex(fields[5]) if len(fields) > 5 else b""
    start = (reflect(init, width) if reflected else init) ^ xorout
    function = crcmod.mkCrcFun((1 << width) | poly, start, bool(reflected), xorout)
    return "%x" % function(data)


def zlib_sums(fields):
    data = bytes.fromhex(fields[0]) if fields else b""
    return "%x %x" % (zlib.crc32(data), zlib.adler32(data))


def modbus_messages():
    requests = [
        bit_read.ReadCoilsRequest(19, 37, unit=1),
        bit_read.ReadDiscreteInputsRequest(196, 22, unit=2),
        register_read.ReadHoldingRegistersRequest(10, 2, unit=1),
        register_read.ReadInputRegistersRequest(8, 1, unit=17),
        bit_write.WriteSingleCoilRequest(172, True, unit=3),
        register_write.WriteSingleRegisterRequest(1, 3, unit=247),
        bit_write.WriteMultipleCoilsRequest(19, [True, False, True, True] * 3, unit=5),
        register_write.WriteMultipleRegistersRequest(100, [1, 2, 3, 65535], unit=247),
    ]
    responses = [
        register_read.ReadHoldingRegistersResponse([0x1234, 0xABCD, 0x0000], unit=17),
        register_read.ReadInputRegistersResponse([0xFFFF], unit=1),
        bit_read.ReadCoilsResponse([True, False, True] * 5, unit=2),
        register_write.WriteSingleRegisterResponse(1, 3, unit=247),
        ExceptionResponse(0x03, 0x02, unit=9),
    ]
    for decoder, messages in ((ClientDecoder(), requests), (ServerDecoder(), responses)):
        for message in messages:
            yield "rtu " + ModbusRtuFramer(decoder).buildPacket(message).hex()
            yield "ascii " + ModbusAsciiFramer(decoder).buildPacket(message).hex()


def main():
    with open(sys.argv[1], encoding="ascii") as cases, open(sys.argv[2], "w") as out:
        for line in cases:
            fields = line.split()
            kind = fields[0]
            if kind == "crc":
                out.write(crc(fields[1:]) + "\n")
            elif kind == "zlib":
                out.write(zlib_sums(fields[1:]) + "\n")
            else:
                raise SystemExit("unknown case: " + line)
        for frame in modbus_messages():
            out.write(frame + "\n")


main()
