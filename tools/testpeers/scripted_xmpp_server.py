#!/usr/bin/env python3
"""A scripted XMPP server for byte-exact client transcripts and misbehaviour.

It listens on 127.0.0.1 (port 0: the system picks one, written to --port-file once it
listens), takes one client connection and plays a JSON script, a list of steps:

  {"expect": "text"}         read until the client has sent `text` (after what the last
                             expect matched); a time-out ends the run with exit code 3
  {"send": "text"}           send text; with "split": true one byte per write
  {"tls": true}              start TLS as the server (--cert, --key); a failed handshake
                             writes "[TLS FAILED]" and ends the run with exit code 0
  {"sleep": ms}              wait
  {"expect_close": true}     read until the client closes the connection
  {"close": true}            close the connection
  {"accept": true}           close the connection and take the client's next one (a
                             reconnection); none within the time-out ends the run with
                             exit code 3

Every byte the client sent goes to --transcript, with "[TLS]" where TLS started.
"""
import argparse
import json
import os
import socket
import ssl
import sys
import time

READ_TIMEOUT = 10.0


class Run:
    def __init__(self, conn, transcript):
        self.conn = conn
        self.pending = b""
        self.transcript = transcript

    def read_some(self, deadline):
        self.conn.settimeout(max(0.01, deadline - time.monotonic()))
        try:
            data = self.conn.recv(65536)
        except (socket.timeout, TimeoutError):
            return None
        except (ConnectionError, ssl.SSLError, OSError):
            return b""
        self.transcript.write(data)
        self.transcript.flush()
        return data

    def expect(self, text):
        wanted = text.encode()
        deadline = time.monotonic() + READ_TIMEOUT
        while wanted not in self.pending:
            if time.monotonic() > deadline:
                return False
            data = self.read_some(deadline)
            if data == b"":
                return False
            if data:
                self.pending += data
        self.pending = self.pending[self.pending.index(wanted) + len(wanted):]
        return True

    def expect_close(self):
        deadline = time.monotonic() + READ_TIMEOUT
        while time.monotonic() < deadline:
            if self.read_some(deadline) == b"":
                return True
        return False

    def send(self, text, split):
        data = text.encode()
        if not split:
            self.conn.sendall(data)
            return
        for i in range(len(data)):
            self.conn.sendall(data[i:i + 1])
            time.sleep(0.0005)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--transcript", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()

    with open(args.script, encoding="utf-8") as f:
        steps = json.load(f)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(READ_TIMEOUT)
    with open(args.port_file + ".tmp", "w") as f:
        f.write(str(listener.getsockname()[1]))
    os.replace(args.port_file + ".tmp", args.port_file)

    conn, _ = listener.accept()
    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    code = 0
    with open(args.transcript, "wb") as transcript:
        run = Run(conn, transcript)
        for step in steps:
            if "expect" in step:
                if not run.expect(step["expect"]):
                    transcript.write(b"[NO " + step["expect"].encode() + b"]")
                    code = 3
                    break
            elif "send" in step:
                try:
                    run.send(step["send"], step.get("split", False))
                except OSError:
                    transcript.write(b"[SEND FAILED]")
                    break
            elif "tls" in step:
                transcript.write(b"[TLS]")
                context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
                context.load_cert_chain(args.cert, args.key)
                conn.settimeout(READ_TIMEOUT)
                try:
                    run.conn = context.wrap_socket(conn, server_side=True)
                except (ssl.SSLError, OSError):
                    transcript.write(b"[TLS FAILED]")
                    break
            elif "sleep" in step:
                time.sleep(step["sleep"] / 1000.0)
            elif "expect_close" in step:
                if not run.expect_close():
                    transcript.write(b"[STILL OPEN]")
                    code = 3
                break
            elif "close" in step:
                break
            elif "accept" in step:
                run.conn.close()
                transcript.write(b"[ACCEPT]")
                try:
                    conn, _ = listener.accept()
                except OSError:
                    transcript.write(b"[NO CONNECTION]")
                    code = 3
                    break
                conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                run.conn = conn
                run.pending = b""
        run.conn.close()
    listener.close()
    return code


if __name__ == "__main__":
    sys.exit(main())
