#!/usr/bin/env python3
"""A stand-in for speech-dispatcher: an SSIP server on a Unix socket for tests and benchmarks.

It answers what libspeechd sends with the replies the real daemon gives (client name,
priority and other SET commands, SPEAK with its dot-stuffed data, CANCEL, QUIT, HISTORY GET
CLIENT_ID) and records, in the order they arrived over every connection, one line per
command of these kinds, and one line for each connection:

  CONNECT                             a connection was taken
  REFUSED                             a connection was closed at once (--refuse)
  SET <the rest of the command>       e.g. SET SELF PRIORITY MESSAGE
  SPEAK <the text>                    line breaks written "\\n", carriage returns "\\r"
  CANCEL <the rest of the command>    e.g. CANCEL SELF

Each line is flushed to --record before the reply goes out, so a client whose call has
returned finds its command recorded. With --refuse every connection is closed at once,
before anything is read. Any other command is answered "300 ERR UNKNOWN COMMAND" and
recorded as "UNKNOWN <command>", so a test sees what it did not expect.

Once the socket listens, the server writes its path and a line break to the descriptor
--ready-fd (default: standard output). It runs until it is terminated.
"""
import argparse
import itertools
import os
import signal
import socket
import sys
import threading

# A command line longer than this is a client fault: the connection is closed.
MAX_LINE = 1 << 20

REPLIES = {
    "SET": b"203 OK SET\r\n",
    "CANCEL": b"210 OK CANCELED\r\n",
}
SET_REPLIES = {
    "CLIENT_NAME": b"208 OK CLIENT NAME SET\r\n",
    "PRIORITY": b"202 OK PRIORITY SET\r\n",
}


class Recorder:
    def __init__(self, path):
        self.lock = threading.Lock()
        self.file = open(path, "a", encoding="utf-8") if path else None

    def add(self, line):
        if not self.file:
            return
        with self.lock:
            self.file.write(line + "\n")
            self.file.flush()


class Connection:
    def __init__(self, sock, recorder, message_ids):
        self.sock = sock
        self.recorder = recorder
        self.message_ids = message_ids
        self.pending = b""

    def lines(self):
        while True:
            while b"\r\n" not in self.pending:
                if len(self.pending) > MAX_LINE:
                    return
                data = self.sock.recv(65536)
                if not data:
                    return
                self.pending += data
            line, self.pending = self.pending.split(b"\r\n", 1)
            yield line.decode("utf-8", "replace")

    def serve(self):
        lines = self.lines()
        for line in lines:
            words = line.split(" ", 1)
            command = words[0].upper()
            rest = words[1] if len(words) > 1 else ""
            if command == "SPEAK":
                self.sock.sendall(b"230 OK RECEIVING DATA\r\n")
                text = []
                for data in lines:
                    if data == ".":
                        break
                    text.append(data[1:] if data.startswith("..") else data)
                else:
                    return
                joined = "\n".join(text)
                self.recorder.add("SPEAK " + joined.replace("\r", "\\r").replace("\n", "\\n"))
                message_id = next(self.message_ids)
                self.sock.sendall(b"225-%d\r\n225 OK MESSAGE QUEUED\r\n" % message_id)
            elif command == "SET":
                self.recorder.add("SET " + rest)
                what = rest.split(" ")[1].upper() if len(rest.split(" ")) > 1 else ""
                self.sock.sendall(SET_REPLIES.get(what, REPLIES["SET"]))
            elif command == "CANCEL":
                self.recorder.add("CANCEL " + rest)
                self.sock.sendall(REPLIES["CANCEL"])
            elif command == "HISTORY" and rest.upper() == "GET CLIENT_ID":
                self.sock.sendall(b"240-1\r\n240 OK CLIENT ID SENT\r\n")
            elif command == "QUIT":
                self.sock.sendall(b"231 HAPPY HACKING\r\n")
                return
            else:
                self.recorder.add("UNKNOWN " + line)
                self.sock.sendall(b"300 ERR UNKNOWN COMMAND\r\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--socket", required=True)
    parser.add_argument("--record", default="")
    parser.add_argument("--refuse", action="store_true")
    parser.add_argument("--ready-fd", type=int, default=1)
    args = parser.parse_args()

    # A test starts it from any of its threads, whose blocked signals it would inherit.
    signal.pthread_sigmask(signal.SIG_SETMASK, [])
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    try:
        os.unlink(args.socket)
    except FileNotFoundError:
        pass
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(args.socket)
    server.listen(16)
    recorder = Recorder(args.record)
    message_ids = itertools.count(1)
    os.write(args.ready_fd, (args.socket + "\n").encode())

    def run(sock):
        with sock:
            try:
                Connection(sock, recorder, message_ids).serve()
            except OSError:
                pass

    while True:
        sock, _ = server.accept()
        if args.refuse:
            recorder.add("REFUSED")
            sock.close()
            continue
        recorder.add("CONNECT")
        threading.Thread(target=run, args=(sock,), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
