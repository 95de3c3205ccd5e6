"""Floods a show's console socket, as an attacker on the same machine could.

    console_flood.py SOCKET no-newline WRITERS MEGABYTES [SECONDS]
        WRITERS clients at once, each sending bytes without a line end (and
        connecting again when dropped) until MEGABYTES have gone in all, or
        SECONDS have passed.
    console_flood.py SOCKET lines MEGABYTES [SECONDS]
        one client sending valid lines the show ignores, MEGABYTES of them,
        or as many as it can for SECONDS.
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
    end = time.time() + (float(sys.argv[5]) if len(sys.argv) > 5 else 1e9)
    chunk = b"A" * 65536
    done = lambda: sent[0] >= budget or time.time() >= end

    def writer():
        while not done():
            try:
                send_until(connect(), chunk, done)
            except OSError:
                time.sleep(0.001)

    threads = [threading.Thread(target=writer) for _ in range(writers)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
elif mode == "lines":
    budget = int(sys.argv[3]) << 20
    end = time.time() + float(sys.argv[4]) if len(sys.argv) > 4 else None
    line = b"note this line is valid and the show ignores it\n"
    chunk = line * (65536 // len(line))
    s = connect()
    send_until(s, chunk, lambda: time.time() >= end if end else sent[0] >= budget)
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
