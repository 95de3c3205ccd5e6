"""korvel-console on a terminal of the test's own (a pty), which then hangs
up or never reads; says how the console ended.

    console_pty.py hangup|never-reads CONSOLE SOCKET

hangup: the terminal closes once the console has drawn. never-reads: a large
terminal, never read, so the console's writes fill it; then SIGTERM. Prints
"status N after S s" (N the exit status, 128+signal when one killed it), or
"still running after S s" when it did not end within 3 s (it is then killed).
"""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

mode, console, socket_path = sys.argv[1:4]
pid, master = pty.fork()
if pid == 0:
    os.execv(console, [console, socket_path])

if mode == "never-reads":
    # 400 x 150 cells: a frame is larger than what the terminal holds.
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 150, 400, 0, 0))
    os.kill(pid, signal.SIGWINCH)
    time.sleep(1.5)
    os.kill(pid, signal.SIGTERM)
else:
    deadline = time.time() + 5
    seen = b""
    while b"Slide" not in seen and time.time() < deadline:
        if select.select([master], [], [], 0.1)[0]:
            seen += os.read(master, 65536)
    os.close(master)

start = time.time()
while time.time() - start < 3:
    done, status = os.waitpid(pid, os.WNOHANG)
    if done:
        code = os.waitstatus_to_exitcode(status)
        print("status %d after %.1f s" % (code if code >= 0 else 128 - code, time.time() - start))
        sys.exit(0)
    time.sleep(0.02)
print("still running after %.1f s" % (time.time() - start))
os.kill(pid, signal.SIGKILL)
os.waitpid(pid, 0)
