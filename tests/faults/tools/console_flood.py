"""Floods a show's console socket, as an attacker on the same machine could.

    console_flood.py SOCKET no-newline WRITERS MEGABYTES
        WRITERS clients at once, each sending bytes without a line end (and
        connecting again when dropped) until MEGABYTES have gone in all.
    console_flood.py SOCKET lines MEGABYTES
        one client sending valid lines the show ignores, MEGABYTES of them.
    console_flood.py SOCKET keys SECONDS
        one client pressing F6 as fast as the socket takes it.

Prints what it sent: "sent N bytes".
"""
import socket
import sys
import threading
import time

path, mode = sys.argv[1], sys.argv[2]
sent = [0]
lock = threading.Lock()


def connect():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    return s


def send_until(s, chunk, stop):
    while not stop():
        try:
            n = s.send(chunk)
        except OSError:
            return
        with lock:
            sent[0] += n


if mode == "no-newline":
    writers, budget = int(sys.argv[3]), int(sys.argv[4]) << 20
    chunk = b"A" * 65536

    def writer():
        while sent[0] < budget:
            try:
                send_until(connect(), chunk, lambda: sent[0] >= budget)
            except OSError:
                time.sleep(0.001)

    threads = [threading.Thread(target=writer) for _ in range(writers)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
elif mode == "lines":
    budget = int(sys.argv[3]) << 20
    line = b"note this line is valid and the show ignores it\n"
    chunk = line * (65536 // len(line))
    s = connect()
    send_until(s, chunk, lambda: sent[0] >= budget)
elif mode == "keys":
    end = time.time() + float(sys.argv[3])
    s = connect()
    s.setblocking(False)
    while time.time() < end:
        try:
            sent[0] += s.send(b"key F6\n" * 16)
        except BlockingIOError:
            time.sleep(0.0001)
        except OSError:
            break
print("sent %d bytes" % sent[0])
