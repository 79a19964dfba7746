#!/usr/bin/env python3
"""A small HTTP and HTTPS server on loopback for the tests of the scripts' HTTP client.

Writes "<http port> <https port>" into --port-file once both listen (the https port is 0
without --cert; the https server listens on --https-host, 127.0.0.1 unless given, so that a
test can reach it only by another loopback address). Routes:
  GET  /text            200, a UTF-8 text
  GET  /latin1          200, a text in ISO-8859-1, named so in the content type
  GET  /bytes           200, the bytes 0..255
  GET  /status/<n>      answers with status n
  GET  /headers         the Referer, User-Agent and whether an Authorization header came
  GET  /slow            answers once a GET /release came (before or after it), and not at all
                        when the client gives up first; HOLD_LIMIT_S only bounds a failure
  GET  /release         lets one held (or the next) /slow answer
  GET  /redirect?to=U   302 to U
  GET  /big?mib=N       N MiB of "x", generated on the fly (downloads and their benchmark)
  POST|DELETE /echo     the body back, with the request's method and content type
  POST /aa?PLAN         the web sign-in (below)
  GET  /seen            the paths of every request so far, one a line
With --files DIR, files of that folder (sound streams):
  GET  /file/<name>               200 with a Content-Length
  GET  /nolength/<name>           200 without a length, ended by closing the connection
  GET  /chunked/<name>            200 in chunked transfer encoding
  GET  /throttled/<name>?bps=N    200, N bytes a second
  GET  /stalled/<name>?after=N    the first N bytes, then nothing until the client goes
  GET  /playlist.m3u?to=U         an M3U playlist naming U (and /playlist.pls a PLS one)
  GET  /radio?metaint=N&title=T   an endless WAV stream (a 441 Hz tone, 44.1 kHz, 16-bit mono)
                                  with ICY metadata "StreamTitle='T';" every N bytes of audio
                                  when the client asks for it (Icy-MetaData: 1)
  GET  /empty                     200 with no body

The web sign-in, POST /aa with a URL-encoded form: the peer checks the content type, the user
agent (byte for byte), the fields and their order, and answers any fault with "bad form: ...".
The start call (altauth=<digits>&state=W<40 upper-case hex digits>) gets the plan's `start`
text, "$STATE" in it standing for the posted state (default: a provider's address with
"&state=$STATE_<number>&" in it, `number` 42 unless given); the polls
(checkvkid=<digits>&mid=<digits>&os=<word>) get "wait" `waits` times (default 0), then `final`
(default "success/79990000001/t0ken"). Polls are counted per plan (the query text), so each
test names its own. Every call that passed the checks is listed in /seen as "aa <form>".
"""
import argparse
import http.server
import math
import os
import re
import struct
import select
import socket
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

seen = []
seen_lock = threading.Lock()
released = threading.Event()
# A /slow request waits for its release at most this long: a test that forgets to release it
# fails instead of hanging.
HOLD_LIMIT_S = 60
# How often a held request looks whether its client went away.
HOLD_POLL_S = 0.05
# Served files (--files) and how much of them a throttled or streamed answer sends at a time.
files_dir = None
PIECE_BYTES = 1024
# What the web sign-in's calls must carry.
FORM_TYPE = "application/x-www-form-urlencoded"
USER_AGENT = "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0"
START_FIELDS = ["altauth", "state"]
POLL_FIELDS = ["checkvkid", "mid", "os"]
DEFAULT_START = "https://provider.test/authorize?client_id=1&state=$STATE_%s&display=page"
DEFAULT_FINAL = "success/79990000001/t0ken"
# Polls answered so far, per plan.
polls = {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body, content_type="text/plain; charset=utf-8", extra=None):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in (extra or {}).items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def note(self):
        with seen_lock:
            seen.append("%s %s auth=%s" % (self.command, self.path,
                                            "yes" if self.headers.get("Authorization") else "no"))

    def do_GET(self):
        if self.path == "/seen":
            with seen_lock:
                text = "\n".join(seen)
            return self.answer(200, text.encode())
        self.note()
        url = urllib.parse.urlparse(self.path)
        query = urllib.parse.parse_qs(url.query)
        if url.path == "/text":
            return self.answer(200, "h\u00e9llo \u043c\u0438\u0440".encode())
        if url.path == "/latin1":
            return self.answer(200, "caf\u00e9".encode("latin-1"), "text/plain; charset=ISO-8859-1")
        if url.path == "/bytes":
            return self.answer(200, bytes(range(256)), "application/octet-stream")
        if url.path.startswith("/status/"):
            code = int(url.path[len("/status/"):])
            return self.answer(code, ("status %d" % code).encode())
        if url.path == "/headers":
            text = "referer=%s;agent=%s;auth=%s" % (self.headers.get("Referer", ""),
                                                    self.headers.get("User-Agent", ""),
                                                    self.headers.get("Authorization", ""))
            return self.answer(200, text.encode())
        if url.path == "/slow":
            if self.hold():
                return self.answer(200, b"late")
            self.close_connection = True
            return
        if url.path == "/release":
            released.set()
            return self.answer(200, b"released")
        if url.path == "/redirect":
            return self.answer(302, b"", extra={"Location": query["to"][0]})
        if url.path == "/empty":
            return self.answer(200, b"", "audio/wav")
        if url.path in ("/playlist.m3u", "/playlist.pls"):
            to = query["to"][0]
            if url.path.endswith(".m3u"):
                return self.answer(200, ("#EXTM3U\n#EXTINF:-1,Test\n%s\n" % to).encode(), "audio/x-mpegurl")
            return self.answer(200, ("[playlist]\nNumberOfEntries=1\nFile1=%s\n" % to).encode(), "audio/x-scpls")
        if url.path == "/radio":
            return self.radio(int(query["metaint"][0]), query["title"][0])
        for route in ("/file/", "/nolength/", "/chunked/", "/throttled/", "/stalled/"):
            if url.path.startswith(route) and files_dir:
                name = url.path[len(route):]
                if "/" in name or name.startswith(".") or not os.path.isfile(os.path.join(files_dir, name)):
                    break
                with open(os.path.join(files_dir, name), "rb") as f:
                    return self.file(route.strip("/"), f.read(), query)
        if url.path == "/big":
            size = int(query["mib"][0]) * 1024 * 1024
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            chunk = b"x" * 65536
            try:
                for _ in range(size // len(chunk)):
                    self.wfile.write(chunk)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        self.answer(404, b"not found")

    def file(self, how, body, query):
        """Sends a served file the way the route asks."""
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        try:
            if how == "nolength":
                self.send_header("Connection", "close")
                self.end_headers()
                self.wfile.write(body)
                self.close_connection = True
            elif how == "chunked":
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                for at in range(0, len(body), PIECE_BYTES):
                    piece = body[at:at + PIECE_BYTES]
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                self.wfile.write(b"0\r\n\r\n")
            elif how == "throttled":
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                pause = PIECE_BYTES / float(query["bps"][0])
                for at in range(0, len(body), PIECE_BYTES):
                    self.wfile.write(body[at:at + PIECE_BYTES])
                    self.wfile.flush()
                    time.sleep(pause)
            elif how == "stalled":
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body[:int(query["after"][0])])
                self.wfile.flush()
                deadline = time.monotonic() + HOLD_LIMIT_S
                while time.monotonic() < deadline and not self.client_gone():
                    time.sleep(HOLD_POLL_S)
                self.close_connection = True
            else:
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True

    def radio(self, metaint, title):
        """An endless tone as WAV; metadata blocks go between metaint bytes of audio."""
        with_meta = self.headers.get("Icy-MetaData") == "1"
        self.send_response(200)
        self.send_header("Content-Type", "audio/wav")
        if with_meta:
            self.send_header("icy-metaint", str(metaint))
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        header = b"RIFF" + struct.pack("<I", 0xFFFFFFFF) + b"WAVE"
        header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 44100, 88200, 2, 16)
        header += b"data" + struct.pack("<I", 0xFFFFFFFF)
        cycle = b"".join(struct.pack("<h", int(16000 * math.sin(2 * math.pi * i / 100))) for i in range(100))
        text = ("StreamTitle='%s';" % title).encode()
        text += b"\0" * (-len(text) % 16)
        audio = header + cycle * 50
        until_meta = metaint
        sent_title = False
        try:
            while True:
                at = 0
                while at < len(audio):
                    n = min(len(audio) - at, until_meta) if with_meta else len(audio) - at
                    self.wfile.write(audio[at:at + n])
                    at += n
                    until_meta -= n
                    if with_meta and until_meta == 0:
                        block = b"" if sent_title else text
                        self.wfile.write(bytes([len(block) // 16]) + block)
                        sent_title = True
                        until_meta = metaint
                audio = cycle * 50
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            return

    def hold(self):
        """Waits for a release; False when the client closed the connection first (or the
        limit passed)."""
        deadline = time.monotonic() + HOLD_LIMIT_S
        while time.monotonic() < deadline:
            if released.wait(HOLD_POLL_S):
                released.clear()
                return True
            if not isinstance(self.connection, ssl.SSLSocket) and self.client_gone():
                return False
        return False

    def client_gone(self):
        readable, _, _ = select.select([self.connection], [], [], 0)
        if not readable:
            return False
        if isinstance(self.connection, ssl.SSLSocket):
            # TLS cannot peek; mid-answer a client sends nothing but its close.
            return True
        try:
            return self.connection.recv(1, socket.MSG_PEEK) == b""
        except OSError:
            return True

    def echo(self):
        self.note()
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length) if length else b""
        text = b"%s|%s|" % (self.command.encode(), self.headers.get("Content-Type", "").encode()) + body
        self.answer(200, text, "text/plain; charset=utf-8")

    def do_POST(self):
        if urllib.parse.urlparse(self.path).path == "/aa":
            return self.alt_auth()
        return self.echo()

    do_DELETE = echo

    def alt_auth(self):
        """The web sign-in's start call or poll (see the top of this file)."""
        self.note()
        url = urllib.parse.urlparse(self.path)
        plan = urllib.parse.parse_qs(url.query)
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode() if length else ""
        fields = [pair.partition("=") for pair in body.split("&")]
        names = [name for name, _, _ in fields]
        values = {name: urllib.parse.unquote_plus(value) for name, _, value in fields}
        fault = None
        if self.headers.get("Content-Type") != FORM_TYPE:
            fault = "content type %s" % self.headers.get("Content-Type")
        elif self.headers.get("User-Agent") != USER_AGENT:
            fault = "user agent %s" % self.headers.get("User-Agent")
        elif names == START_FIELDS:
            if not values["altauth"].isdigit() or not re.fullmatch("W[0-9A-F]{40}", values["state"]):
                fault = "start values %s" % body
        elif names == POLL_FIELDS:
            if not values["checkvkid"].isdigit() or not values["mid"].isdigit() or not values["os"]:
                fault = "poll values %s" % body
        else:
            fault = "fields %s" % ",".join(names)
        if fault:
            return self.answer(200, ("bad form: " + fault).encode())
        if names == START_FIELDS:
            start = plan.get("start", [DEFAULT_START % plan.get("number", ["42"])[0]])[0]
            text = start.replace("$STATE", values["state"])
        else:
            with seen_lock:
                done = polls.get(url.query, 0)
                polls[url.query] = done + 1
            waits = int(plan.get("waits", ["0"])[0])
            text = "wait" if done < waits else plan.get("final", [DEFAULT_FINAL])[0]
        with seen_lock:
            seen.append("aa " + body)
        self.answer(200, text.encode())


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--files")
    parser.add_argument("--https-host", default="127.0.0.1")
    args = parser.parse_args()
    global files_dir
    files_dir = args.files

    plain = Server(("127.0.0.1", 0), Handler)
    servers = [plain]
    tls_port = 0
    if args.cert:
        secure = Server((args.https_host, 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        secure.socket = context.wrap_socket(secure.socket, server_side=True)
        tls_port = secure.server_address[1]
        servers.append(secure)
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    with open(args.port_file + ".tmp", "w") as out:
        out.write("%d %d" % (plain.server_address[1], tls_port))
    os.rename(args.port_file + ".tmp", args.port_file)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    import signal
    signal.signal(signal.SIGTERM, lambda *a: sys.exit(0))
    main()
