#!/usr/bin/env python3
"""Starts the program pinned to one core and waits until its key server
answers a GET for the bench key with that key's record.

Prints "<pid> <milliseconds from start to the first full answer>". Exits 3
when something else answers on the port (the program is then stopped), 2 when
the program ends or gives no answer in time."""
import argparse
import os
import signal
import socket
import subprocess
import sys
import time


def fetch(port, name):
    with socket.create_connection(("127.0.0.1", port), timeout=2) as connection:
        connection.sendall(f"GET /{name} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n".encode())
        reply = b""
        while chunk := connection.recv(65536):
            reply += chunk
    return reply


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--home", required=True)
    parser.add_argument("--core", type=int, required=True)
    parser.add_argument("--port", type=int, default=10999)
    parser.add_argument("--key-name", required=True)
    parser.add_argument("--key-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--timeout", type=float, default=15)
    options = parser.parse_args()

    with open(options.key_file, "rb") as key:
        record = b"<B>1</B><F>" + options.key_name.encode() + b"</F><D>" + key.read() + b"</D>"
    environment = dict(os.environ, HOME=options.home, QT_QPA_PLATFORM="offscreen",
                       XDG_RUNTIME_DIR=options.home)
    environment.pop("DISPLAY", None)
    environment.pop("WAYLAND_DISPLAY", None)
    log = open(options.log, "ab")
    started = time.monotonic()
    program = subprocess.Popen([options.program], env=environment, stdin=subprocess.DEVNULL,
                               stdout=log, stderr=log, start_new_session=True,
                               preexec_fn=lambda: os.sched_setaffinity(0, {options.core}))
    while time.monotonic() - started < options.timeout:
        if program.poll() is not None:
            sys.exit(2)
        try:
            reply = fetch(options.port, options.key_name)
        except OSError:
            time.sleep(0.001)
            continue
        if reply.endswith(b"\r\n\r\n" + record):
            print(program.pid, round((time.monotonic() - started) * 1000, 1))
            return
        program.send_signal(signal.SIGKILL)
        program.wait()
        sys.exit(3)
    program.send_signal(signal.SIGKILL)
    program.wait()
    sys.exit(2)


main()
