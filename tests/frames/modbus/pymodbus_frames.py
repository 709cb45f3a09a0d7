"""Requests and responses of every function that pymodbus builds, framed by
its own RTU, socket (TCP) and ASCII framers: the frames that a real
implementation writes, for the decoder to read back.

One line per case and framing: name|framing|hex of the request and the
response|the frames expected, each role,unit,function,address,quantity,values
with values as address=value (registers as numbers, coils as 0 or 1) and
'-' where a frame has none.
"""

import logging

from pymodbus import bit_read_message as bits_read
from pymodbus import bit_write_message as bits_write
from pymodbus import diag_message as diag
from pymodbus import file_message as files
from pymodbus import mei_message as mei
from pymodbus import other_message as other
from pymodbus import register_read_message as registers_read
from pymodbus import register_write_message as registers_write
from pymodbus.factory import ClientDecoder, ServerDecoder
from pymodbus.framer.ascii_framer import ModbusAsciiFramer
from pymodbus.framer.rtu_framer import ModbusRtuFramer
from pymodbus.framer.socket_framer import ModbusSocketFramer
from pymodbus.pdu import ExceptionResponse

logging.disable(logging.CRITICAL)


def values(address, items):
    return " ".join(f"{address + index}={int(item)}" for index, item in enumerate(items))


def frame(role, unit, function, address="-", quantity="-", shown="-"):
    return f"{role},{unit},{function},{address},{quantity},{shown or '-'}"


def cases():
    coils = [True, False, True, True, False, False, True, True, True, False]
    inputs = [bool(i % 3) for i in range(22)]
    held = [0xAE41, 0x5652, 0x4340]
    written = [0x000A, 0x0102]
    record = files.FileRecord(file_number=4, record_number=1, record_length=2)
    yield ("read coils", 17,
           bits_read.ReadCoilsRequest(19, 10), bits_read.ReadCoilsResponse(coils),
           frame("request", 17, 1, 19, 10), frame("response", 17, 1, shown=values(19, coils)))
    yield ("read discrete inputs", 1,
           bits_read.ReadDiscreteInputsRequest(196, 22),
           bits_read.ReadDiscreteInputsResponse(inputs),
           frame("request", 1, 2, 196, 22), frame("response", 1, 2, shown=values(196, inputs)))
    yield ("read holding registers", 1,
           registers_read.ReadHoldingRegistersRequest(107, 3),
           registers_read.ReadHoldingRegistersResponse(held),
           frame("request", 1, 3, 107, 3), frame("response", 1, 3, shown=values(107, held)))
    yield ("read input registers", 247,
           registers_read.ReadInputRegistersRequest(8, 1),
           registers_read.ReadInputRegistersResponse([10]),
           frame("request", 247, 4, 8, 1), frame("response", 247, 4, shown=values(8, [10])))
    yield ("write single coil", 1,
           bits_write.WriteSingleCoilRequest(172, True),
           bits_write.WriteSingleCoilResponse(172, True),
           frame("request", 1, 5, 172, shown=values(172, [1])),
           frame("response", 1, 5, 172, shown=values(172, [1])))
    yield ("write single register", 1,
           registers_write.WriteSingleRegisterRequest(1, 3),
           registers_write.WriteSingleRegisterResponse(1, 3),
           frame("request", 1, 6, 1, shown=values(1, [3])),
           frame("response", 1, 6, 1, shown=values(1, [3])))
    yield ("read exception status", 1,
           other.ReadExceptionStatusRequest(), other.ReadExceptionStatusResponse(0x6D),
           frame("request", 1, 7), frame("response", 1, 7))
    yield ("return query data", 1,
           diag.ReturnQueryDataRequest([0xA537]), diag.ReturnQueryDataResponse([0xA537]),
           frame("request", 1, 8), frame("response", 1, 8))
    for name, request, response in [
            ("restart communications", diag.RestartCommunicationsOptionRequest(toggle=True),
             diag.RestartCommunicationsOptionResponse(toggle=True)),
            ("diagnostic register", diag.ReturnDiagnosticRegisterRequest(),
             diag.ReturnDiagnosticRegisterResponse(0x1234)),
            ("ascii delimiter", diag.ChangeAsciiInputDelimiterRequest(),
             diag.ChangeAsciiInputDelimiterResponse()),
            ("clear counters", diag.ClearCountersRequest(), diag.ClearCountersResponse()),
            ("bus message count", diag.ReturnBusMessageCountRequest(),
             diag.ReturnBusMessageCountResponse(7)),
            ("bus error count", diag.ReturnBusCommunicationErrorCountRequest(),
             diag.ReturnBusCommunicationErrorCountResponse(2)),
            ("bus exception count", diag.ReturnBusExceptionErrorCountRequest(),
             diag.ReturnBusExceptionErrorCountResponse(3)),
            ("server message count", diag.ReturnSlaveMessageCountRequest(),
             diag.ReturnSlaveMessageCountResponse(4)),
            ("server no response count", diag.ReturnSlaveNoResponseCountRequest(),
             diag.ReturnSlaveNoReponseCountResponse(5)),
            ("server nak count", diag.ReturnSlaveNAKCountRequest(),
             diag.ReturnSlaveNAKCountResponse(6)),
            ("server busy count", diag.ReturnSlaveBusyCountRequest(),
             diag.ReturnSlaveBusyCountResponse(7)),
            ("character overrun count", diag.ReturnSlaveBusCharacterOverrunCountRequest(),
             diag.ReturnSlaveBusCharacterOverrunCountResponse(8)),
            ("iop overrun count", diag.ReturnIopOverrunCountRequest(),
             diag.ReturnIopOverrunCountResponse(9)),
            ("clear overrun", diag.ClearOverrunCountRequest(), diag.ClearOverrunCountResponse()),
            ("modbus plus statistics", diag.GetClearModbusPlusRequest(),
             diag.GetClearModbusPlusResponse())]:
        yield (name, 1, request, response, frame("request", 1, 8), frame("response", 1, 8))
    yield ("force listen only", 1, diag.ForceListenOnlyModeRequest(),
           diag.ForceListenOnlyModeResponse(), frame("request", 1, 8), frame("response", 1, 8))
    yield ("comm event counter", 1,
           other.GetCommEventCounterRequest(), other.GetCommEventCounterResponse(8),
           frame("request", 1, 11), frame("response", 1, 11))
    yield ("comm event log", 1,
           other.GetCommEventLogRequest(),
           other.GetCommEventLogResponse(status=True, message_count=3, event_count=4,
                                         events=[0x20, 0x00]),
           frame("request", 1, 12), frame("response", 1, 12))
    yield ("write multiple coils", 1,
           bits_write.WriteMultipleCoilsRequest(19, coils),
           bits_write.WriteMultipleCoilsResponse(19, len(coils)),
           frame("request", 1, 15, 19, 10, values(19, coils)), frame("response", 1, 15, 19, 10))
    yield ("write multiple registers", 1,
           registers_write.WriteMultipleRegistersRequest(1, written),
           registers_write.WriteMultipleRegistersResponse(1, 2),
           frame("request", 1, 16, 1, 2, values(1, written)), frame("response", 1, 16, 1, 2))
    yield ("report server id", 1,
           other.ReportSlaveIdRequest(), other.ReportSlaveIdResponse(b"\x11\x22vexlor", True),
           frame("request", 1, 17), frame("response", 1, 17))
    yield ("read file record", 1,
           files.ReadFileRecordRequest([record]),
           files.ReadFileRecordResponse([files.FileRecord(record_data=b"\x0d\xfe\x00\x20")]),
           frame("request", 1, 20), frame("response", 1, 20))
    written_record = files.FileRecord(file_number=4, record_number=7,
                                      record_data=b"\x06\xaf\x04\xbe\x10\x0d")
    yield ("write file record", 1,
           files.WriteFileRecordRequest([written_record]),
           files.WriteFileRecordResponse([written_record]),
           frame("request", 1, 21), frame("response", 1, 21))
    yield ("mask write register", 1,
           registers_write.MaskWriteRegisterRequest(4, 0x00F2, 0x0025),
           registers_write.MaskWriteRegisterResponse(4, 0x00F2, 0x0025),
           frame("request", 1, 22, 4), frame("response", 1, 22, 4))
    read_write = [0x00FE, 0x0ACD, 0x0001, 0x0003, 0x000D, 0x00FF]
    yield ("read write multiple registers", 1,
           registers_read.ReadWriteMultipleRegistersRequest(
               read_address=3, read_count=6, write_address=14,
               write_registers=[0x00FF, 0x00FF, 0x00FF]),
           registers_read.ReadWriteMultipleRegistersResponse(read_write),
           frame("request", 1, 23, 3, 6, values(14, [0x00FF] * 3)),
           frame("response", 1, 23, shown=values(3, read_write)))
    yield ("read fifo queue", 1,
           files.ReadFifoQueueRequest(0x04DE), files.ReadFifoQueueResponse([0x01B8, 0x1284]),
           # pymodbus writes the FIFO count in bytes, not registers: the values are
           # those the byte count holds, without addresses of their own.
           frame("request", 1, 24, 0x04DE),
           frame("response", 1, 24, quantity=4, shown="+0=440 +1=4740"))
    yield ("read device identification", 1,
           mei.ReadDeviceInformationRequest(read_code=1, object_id=0),
           mei.ReadDeviceInformationResponse(
               read_code=1, information={0: "Vexlor", 1: "VX-1", 2: "v1.2"}),
           frame("request", 1, 43), frame("response", 1, 43))
    yield ("exception", 1,
           registers_read.ReadHoldingRegistersRequest(500, 3),
           ExceptionResponse(0x03, 0x02),
           frame("request", 1, 3, 500, 3), frame("exception", 1, 131))


def main():
    framers = [("rtu", ModbusRtuFramer), ("tcp", ModbusSocketFramer),
               ("ascii", ModbusAsciiFramer)]
    # Fresh messages for each framer: encoding some of them (device
    # identification) changes them.
    for framing, framer in framers:
        for name, unit, request, response, *expected in cases():
            packets = b""
            for message, decoder in ((request, ClientDecoder()), (response, ServerDecoder())):
                message.unit_id = unit
                message.transaction_id = 0x1200 + unit
                packets += framer(decoder).buildPacket(message)
            print(f"{name}|{framing}|{packets.hex()}|{';'.join(expected)}")


main()
