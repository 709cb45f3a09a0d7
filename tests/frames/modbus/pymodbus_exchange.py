"""A real exchange: a pymodbus server and client talking RTU over a pair of
pseudo-terminals that socat makes, socat recording both directions (-x).

Prints the recorded bytes as one line of hex ("capture ..."), socat's record
as it wrote it (its UTF-8 in hex: "record ..."), then each frame in order
("frame hex role unit function"): the requests as the client's framer built
them, each answer the bytes between one request and the next.
"""

import asyncio
import logging
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

from pymodbus import diag_message as diag
from pymodbus import file_message as files
from pymodbus import mei_message as mei
from pymodbus import other_message as other
from pymodbus.client import ModbusSerialClient
from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.factory import ClientDecoder
from pymodbus.framer.rtu_framer import ModbusRtuFramer
from pymodbus.server.async_io import StartAsyncSerialServer

logging.disable(logging.CRITICAL)
UNIT = 7


def wait_for(paths):
    deadline = time.monotonic() + 5
    while not all(os.path.exists(path) for path in paths):
        if time.monotonic() > deadline:
            sys.exit("socat made no pseudo-terminals")
        time.sleep(0.01)


def serve(server_port):
    store = ModbusSlaveContext(
        di=ModbusSequentialDataBlock(0, [1, 0, 0, 1] * 25),
        co=ModbusSequentialDataBlock(0, [0, 1, 1] * 30),
        hr=ModbusSequentialDataBlock(0, [0x4120 + i for i in range(100)]),
        ir=ModbusSequentialDataBlock(0, [0x3F80 + i for i in range(100)]))
    context = ModbusServerContext(slaves={UNIT: store}, single=False)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    loop.run_until_complete(StartAsyncSerialServer(
        context=context, framer=ModbusRtuFramer, port=server_port, baudrate=115200))


def requests(client):
    """Each call sends one request and waits for its answer."""
    yield lambda: client.read_holding_registers(10, 4, slave=UNIT)
    yield lambda: client.read_input_registers(0, 6, slave=UNIT)
    yield lambda: client.read_coils(3, 19, slave=UNIT)
    yield lambda: client.read_discrete_inputs(0, 9, slave=UNIT)
    yield lambda: client.write_coil(5, True, slave=UNIT)
    yield lambda: client.write_register(20, 0xBEEF, slave=UNIT)
    yield lambda: client.write_coils(8, [True, False, True, True, False], slave=UNIT)
    yield lambda: client.write_registers(30, [1, 2, 3], slave=UNIT)
    yield lambda: client.readwrite_registers(read_address=30, read_count=3, write_address=40,
                                             write_registers=[9, 8], unit=UNIT)
    # These two take the unit by its older name.
    yield lambda: client.mask_write_register(address=2, and_mask=0xF2F2, or_mask=0x2525,
                                             unit=UNIT)
    for request in (other.ReadExceptionStatusRequest(), diag.ReturnQueryDataRequest([0x1234]),
                    diag.ReturnBusMessageCountRequest(), other.GetCommEventCounterRequest(),
                    other.GetCommEventLogRequest(), other.ReportSlaveIdRequest(),
                    mei.ReadDeviceInformationRequest(read_code=1),
                    files.ReadFifoQueueRequest(3)):
        request.unit_id = UNIT
        yield lambda request=request: client.execute(request)
    # Outside the server's registers: an exception answers.
    yield lambda: client.read_holding_registers(900, 2, slave=UNIT)
    yield lambda: client.read_holding_registers(11, 2, slave=UNIT)


def recorded(log):
    """The hex bytes of socat's -x record, in the order they passed."""
    data = bytearray()
    for line in log.splitlines():
        if line.startswith(" ") and not re.search(r"length=", line):
            data += bytes.fromhex(line.strip())
    return bytes(data)


def main():
    folder = tempfile.mkdtemp(prefix="vexlor-modbus-")
    server_port = os.path.join(folder, "server")
    client_port = os.path.join(folder, "client")
    record = open(os.path.join(folder, "record.txt"), "w+")
    socat = subprocess.Popen(["socat", "-x", f"PTY,link={server_port},raw,echo=0",
                              f"PTY,link={client_port},raw,echo=0"], stderr=record)
    try:
        wait_for([server_port, client_port])
        threading.Thread(target=serve, args=(server_port,), daemon=True).start()
        time.sleep(0.3)
        client = ModbusSerialClient(port=client_port, framer=ModbusRtuFramer, baudrate=115200,
                                    timeout=1, retries=0)
        client.connect()
        for index, call in enumerate(requests(client)):
            answer = call()
            if answer is None or answer.isError() and not hasattr(answer, "exception_code"):
                sys.exit(f"request {index} got no answer: {answer}")
        client.close()
        time.sleep(0.1)
    finally:
        socat.terminate()
        socat.wait()
    record.seek(0)
    log = record.read()
    capture = recorded(log)
    print("capture", capture.hex())
    print("record", log.encode().hex())
    # The requests again, as the client's framer wrote them.
    again = requests_sent(ModbusRtuFramer(ClientDecoder()))
    at = 0
    for index, request in enumerate(again):
        if capture[at:at + len(request)] != request:
            sys.exit(f"request {index} is not where it should be")
        print("frame", request.hex(), "request", request[0], request[1])
        at += len(request)
        following = again[index + 1] if index + 1 < len(again) else b""
        end = capture.find(following, at) if following else len(capture)
        answer = capture[at:end]
        if not answer:
            sys.exit(f"request {index} has no answer")
        role = "exception" if answer[1] & 0x80 else "response"
        print("frame", answer.hex(), role, answer[0], answer[1])
        at = end


def requests_sent(framer):
    """The bytes of each request, built again by a client that records instead of sending."""
    packets = []

    class Recorder:
        def execute(self, request):
            request.unit_id = UNIT
            packets.append(framer.buildPacket(request))

    recorder = ModbusSerialClient.__new__(ModbusSerialClient)
    recorder.execute = Recorder().execute
    for call in requests(recorder):
        call()
    return packets


main()
