#!/usr/bin/env python3
"""A fault-injecting proxy between the XMPP client and the test service, for tests of lost and
damaged links.

It listens on 127.0.0.1 (a port the system picks) and connects each client it takes to the
service on --upstream-port. Until a test arms a fault it forwards every byte unchanged in both
directions. Faults are explicit triggers, sent one per line on a control connection (another
loopback port); each command gets one reply line, "ok ..." or "error ...":

  record close|stall|flip  the next TLS application-data record from the service to the client
                           is cut after half its payload and the link closed (close) or left
                           silent in both directions (stall), or has one payload byte
                           inverted (flip); once
  stanza close|stall       (--decrypt) the next decrypted text from the service to the client
                           is cut in half, then the link is closed or left silent; once
  inject <base64>          (--decrypt) writes the bytes into the decrypted stream to the client
                           of the newest link
  delay <ms>               every chunk, both ways, is forwarded that much later (0: at once)
  freeze                   nothing is read, written or accepted: a server that stopped
  thaw                     everything held goes on
  drop                     every link is closed at once
  count <event>            "ok <n>": how often the event happened
  wait <event> <n>         answers "ok <count>" once the event happened at least n times (the
                           test's own read bounds the wait)

The events: accepted (a client was taken), refused (the service took no connection; the
client's is closed), tls (the service's STARTTLS answer went through), closed-by-client,
closed-by-server, closed-by-proxy, fault (an armed fault was applied), injected.

With --decrypt the proxy ends STARTTLS itself: it answers the client's TLS with --cert and
--key (the test CA's certificate for the service's name) and speaks TLS to the service,
verifying it against --ca and --server-name; between the two it sees the decrypted stream,
which the stanza faults and injections act on. The record faults then act on the records the
proxy itself sends to the client.

Once both ports listen, the proxy writes "<port> <control port>" and a line break to the
descriptor --ready-fd (default: standard output). It runs until it is terminated.
"""
import argparse
import base64
import heapq
import os
import selectors
import signal
import socket
import ssl
import sys
import time

# A TLS record: content type, version, length (5 bytes), then the payload.
RECORD_HEADER = 5
APPLICATION_DATA = 23
READ_SIZE = 65536
# How long connecting to the service on loopback may take.
UPSTREAM_TIMEOUT_S = 5


class Link:
    """One client connection and its connection to the service."""

    def __init__(self, proxy, client, upstream):
        self.proxy = proxy
        self.client = client
        self.upstream = upstream
        self.to_client = bytearray()
        self.to_upstream = bytearray()
        self.tls = False          # the service's STARTTLS answer went through
        self.records = bytearray()  # client-bound TLS bytes not yet cut into records
        self.stalled = False
        self.closing = False      # close once everything for the client is written
        self.ending = "closed-by-proxy"  # the event of that close
        self.ended = set()  # the sides ("client", "upstream") that closed their end
        self.closed = False
        # --decrypt: both TLS ends, and the decrypted texts not yet written through them.
        self.client_tls = None
        self.client_in = self.client_out = None
        self.upstream_tls = None
        self.upstream_in = self.upstream_out = None
        self.ready = {"client": False, "upstream": False}  # the TLS handshake of each end is done
        self.plain_to_upstream = bytearray()
        self.plain_to_client = bytearray()
        self.asked_tls = False
        self.held_hello = bytearray()  # --decrypt: the client's TLS bytes before the answer

    # ---- bytes from either side (after the delay, if any) ----

    def from_client(self, data):
        if self.client_tls is not None:
            self.client_in.write(data)
            self.pump_client_tls()
            return
        if self.proxy.decrypt and self.asked_tls:
            # The client's TLS hello can only follow the service's answer; keep it for then.
            self.held_hello += data
            return
        if b"<starttls" in data:
            self.asked_tls = True
        self.send_upstream(data)

    def from_upstream(self, data):
        if self.upstream_tls is not None:
            self.upstream_in.write(data)
            self.pump_upstream_tls()
            return
        if self.tls:
            self.send_client_tls(data)
            return
        end = proceed_end(data)
        if end is None:
            self.send_client(data)
            return
        self.send_client(data[:end])
        self.tls = True
        self.proxy.event("tls")
        if self.proxy.decrypt:
            self.start_tls(data[end:])
        else:
            self.send_client_tls(data[end:])

    # ---- --decrypt: the two TLS ends ----

    def start_tls(self, rest):
        proxy = self.proxy
        self.client_in, self.client_out = ssl.MemoryBIO(), ssl.MemoryBIO()
        self.client_tls = proxy.server_context.wrap_bio(self.client_in, self.client_out, server_side=True)
        self.upstream_in, self.upstream_out = ssl.MemoryBIO(), ssl.MemoryBIO()
        self.upstream_tls = proxy.client_context.wrap_bio(
            self.upstream_in, self.upstream_out, server_hostname=proxy.server_name)
        if rest:
            self.upstream_in.write(rest)
        held = bytes(self.held_hello)
        self.held_hello.clear()
        self.pump_upstream_tls()
        if held:
            self.client_in.write(held)
        self.pump_client_tls()

    def pump_client_tls(self):
        self.pump("client")

    def pump_upstream_tls(self):
        self.pump("upstream")

    def pump(self, side):
        """Runs one TLS end: its handshake, then the decrypted text it received."""
        if self.closed:
            return
        tls = self.client_tls if side == "client" else self.upstream_tls
        ended = "closed-by-client" if side == "client" else "closed-by-server"
        try:
            if not self.ready[side]:
                tls.do_handshake()
                self.ready[side] = True
            while True:
                data = tls.read(READ_SIZE)
                if not data:
                    self.close(ended)
                    return
                self.decrypted(side, data)
        except ssl.SSLWantReadError:
            pass
        except (ssl.SSLError, OSError):
            self.flush_tls(side)
            self.close(ended)
            return
        self.flush_tls(side)
        self.write_through()

    def decrypted(self, side, data):
        """Decrypted text from one end, on its way to the other."""
        if side == "client":
            self.plain_to_upstream += data
            return
        if self.closing or self.stalled:
            return
        data, fault = self.proxy.stanza_filter(data)
        self.plain_to_client += data
        if fault:
            # The half goes out before the link ends.
            self.write_through()
            self.end_after_fault(fault)

    def flush_tls(self, side):
        if side == "client":
            self.flush_client_tls()
        else:
            self.flush_upstream_tls()

    def write_through(self):
        """Writes the decrypted texts waiting for an end whose handshake is done."""
        if self.closed:
            return
        if self.ready["upstream"] and self.plain_to_upstream:
            self.upstream_tls.write(bytes(self.plain_to_upstream))
            self.plain_to_upstream.clear()
            self.flush_upstream_tls()
        if self.ready["client"] and self.plain_to_client:
            self.client_tls.write(bytes(self.plain_to_client))
            self.plain_to_client.clear()
            self.flush_client_tls()

    def inject(self, data):
        self.plain_to_client += data
        self.write_through()

    def flush_client_tls(self):
        raw = self.client_out.read()
        if raw:
            self.send_client_tls(raw)

    def flush_upstream_tls(self):
        raw = self.upstream_out.read()
        if raw:
            self.send_upstream(raw)

    # ---- writing ----

    def send_client_tls(self, raw):
        """Client-bound TLS bytes: whole records, through the armed record fault."""
        self.records += raw
        while len(self.records) >= RECORD_HEADER and not (self.closed or self.closing or self.stalled):
            length = int.from_bytes(self.records[3:5], "big")
            if len(self.records) < RECORD_HEADER + length:
                break
            record = bytes(self.records[:RECORD_HEADER + length])
            del self.records[:RECORD_HEADER + length]
            fault = self.proxy.record_fault if record[0] == APPLICATION_DATA else None
            if fault is None:
                self.send_client(record)
                continue
            self.proxy.record_fault = None
            self.proxy.event("fault")
            if fault == "flip":
                damaged = bytearray(record)
                damaged[RECORD_HEADER + length // 2] ^= 0xFF
                self.send_client(bytes(damaged))
                continue
            self.send_client(record[:RECORD_HEADER + length // 2])
            self.end_after_fault(fault)

    def end_after_fault(self, fault):
        if fault == "close":
            self.closing = True
            self.proxy.update(self)
        else:
            self.stalled = True
            self.proxy.update(self)

    def send_client(self, data):
        if data and not self.closed:
            self.to_client += data
            self.proxy.update(self)

    def send_upstream(self, data):
        if data and not self.closed:
            self.to_upstream += data
            self.proxy.update(self)

    def close(self, event):
        if self.closed:
            return
        self.closed = True
        self.proxy.event(event)
        self.proxy.forget(self)


def proceed_end(data):
    """Where the service's STARTTLS answer ends in `data`; None when it holds none."""
    start = data.find(b"<proceed")
    if start < 0:
        return None
    close = data.find(b">", start)
    if close < 0:
        return None
    if data[close - 1:close] == b"/":
        return close + 1
    end = data.find(b"</proceed>", close)
    return None if end < 0 else end + len(b"</proceed>")


class Proxy:
    def __init__(self, args):
        self.upstream_port = args.upstream_port
        self.decrypt = args.decrypt
        self.server_name = args.server_name
        if self.decrypt:
            self.server_context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            self.server_context.load_cert_chain(args.cert, args.key)
            self.client_context = ssl.create_default_context(cafile=args.ca)
        self.selector = selectors.DefaultSelector()
        self.listener = listen()
        self.control = listen()
        self.selector.register(self.listener, selectors.EVENT_READ, ("accept", None))
        self.selector.register(self.control, selectors.EVENT_READ, ("control-accept", None))
        self.links = []
        self.counts = {}
        self.waiters = []  # (control connection, event, count)
        self.record_fault = None
        self.stanza_fault = None
        self.delay_s = 0.0
        self.frozen = False
        self.timers = []
        self.sequence = 0
        self.controls = {}  # control connection -> bytes read, not yet a whole line

    def ports(self):
        return self.listener.getsockname()[1], self.control.getsockname()[1]

    # ---- events and hooks ----

    def event(self, name):
        self.counts[name] = self.counts.get(name, 0) + 1
        still = []
        for conn, wanted, count in self.waiters:
            if wanted == name and self.counts[name] >= count:
                reply(conn, "ok %d" % self.counts[name])
            else:
                still.append((conn, wanted, count))
        self.waiters = still

    # ---- the selector ----

    def update(self, link):
        """Registers the link's sockets for what they may do now."""
        if link.closed:
            return
        if link.closing and not link.to_client:
            link.close(link.ending)
            return
        held = self.frozen
        client_events = 0
        upstream_events = 0
        client_read = 0 if "client" in link.ended else selectors.EVENT_READ
        upstream_read = 0 if "upstream" in link.ended else selectors.EVENT_READ
        if not held:
            if link.stalled:
                # What came before the stall still goes out; then the client is only watched
                # for leaving.
                client_events = client_read | (selectors.EVENT_WRITE if link.to_client else 0)
            else:
                if not link.closing:
                    client_events = client_read
                    upstream_events = upstream_read
                if link.to_client:
                    client_events |= selectors.EVENT_WRITE
                if link.to_upstream:
                    upstream_events |= selectors.EVENT_WRITE
        self.interest(link.client, client_events, ("client", link))
        self.interest(link.upstream, upstream_events, ("upstream", link))

    def interest(self, sock, events, data):
        try:
            key = self.selector.get_key(sock)
        except KeyError:
            key = None
        if events == 0:
            if key is not None:
                self.selector.unregister(sock)
        elif key is None:
            self.selector.register(sock, events, data)
        elif key.events != events:
            self.selector.modify(sock, events, data)

    def forget(self, link):
        for sock in (link.client, link.upstream):
            self.interest(sock, 0, None)
            try:
                sock.close()
            except OSError:
                pass
        if link in self.links:
            self.links.remove(link)

    def accept(self):
        try:
            client, _ = self.listener.accept()
        except BlockingIOError:
            return
        self.event("accepted")
        try:
            upstream = socket.create_connection(("127.0.0.1", self.upstream_port), timeout=UPSTREAM_TIMEOUT_S)
        except OSError:
            client.close()
            self.event("refused")
            return
        for sock in (client, upstream):
            sock.setblocking(False)
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        link = Link(self, client, upstream)
        self.links.append(link)
        self.update(link)

    def readable(self, side, link):
        sock = link.client if side == "client" else link.upstream
        try:
            data = sock.recv(READ_SIZE)
        except BlockingIOError:
            return
        except OSError:
            data = b""
        if not data:
            # Not read again; the end follows what was read before it.
            link.ended.add(side)
            self.update(link)
            if link.stalled:
                self.ended(side, link)
            else:
                self.later(lambda: self.ended(side, link))
            return
        if link.stalled:
            return
        self.later(lambda: link.from_client(data) if side == "client" else link.from_upstream(data))

    def ended(self, side, link):
        if side == "client":
            link.close("closed-by-client")
            return
        # What the service sent before it closed still reaches the client.
        link.closing = True
        link.ending = "closed-by-server"
        self.update(link)

    def writable(self, side, link):
        sock, buffer = (link.client, link.to_client) if side == "client" else (link.upstream, link.to_upstream)
        try:
            sent = sock.send(buffer)
        except BlockingIOError:
            return
        except OSError:
            link.close("closed-by-client" if side == "client" else "closed-by-server")
            return
        del buffer[:sent]
        self.update(link)

    def later(self, action):
        if self.delay_s <= 0:
            action()
            return
        self.sequence += 1
        heapq.heappush(self.timers, (time.monotonic() + self.delay_s, self.sequence, action))

    # ---- control ----

    def control_line(self, conn, line):
        words = line.split()
        if not words:
            reply(conn, "error empty command")
            return
        command, rest = words[0], words[1:]
        if command == "record" and rest and rest[0] in ("close", "stall", "flip"):
            self.record_fault = rest[0]
        elif command == "stanza" and rest and rest[0] in ("close", "stall"):
            if not self.decrypt:
                reply(conn, "error the proxy does not decrypt")
                return
            self.stanza_fault = rest[0]
        elif command == "inject" and len(rest) == 1:
            links = [link for link in self.links if link.ready["client"]]
            if not self.decrypt or not links:
                reply(conn, "error no decrypted link")
                return
            links[-1].inject(base64.b64decode(rest[0]))
            self.event("injected")
        elif command == "delay" and len(rest) == 1 and rest[0].isdigit():
            self.delay_s = int(rest[0]) / 1000.0
        elif command == "freeze":
            self.frozen = True
            self.interest(self.listener, 0, None)
            for link in list(self.links):
                self.update(link)
        elif command == "thaw":
            self.frozen = False
            self.interest(self.listener, selectors.EVENT_READ, ("accept", None))
            for link in list(self.links):
                self.update(link)
        elif command == "drop":
            for link in list(self.links):
                link.close("closed-by-proxy")
        elif command == "count" and len(rest) == 1:
            reply(conn, "ok %d" % self.counts.get(rest[0], 0))
            return
        elif command == "wait" and len(rest) == 2 and rest[1].isdigit():
            count = int(rest[1])
            if self.counts.get(rest[0], 0) >= count:
                reply(conn, "ok %d" % self.counts[rest[0]])
            else:
                self.waiters.append((conn, rest[0], count))
            return
        else:
            reply(conn, "error unknown command: " + line)
            return
        reply(conn, "ok")

    def stanza_filter(self, data):
        """Decrypted text from the service on its way to the client, through the stanza fault:
        what goes on, and the fault that then ends the link (None when none)."""
        fault = self.stanza_fault
        if fault is None or not data:
            return data, None
        self.stanza_fault = None
        self.event("fault")
        return data[:max(1, len(data) // 2)], fault

    def control_readable(self, conn):
        try:
            data = conn.recv(4096)
        except OSError:
            data = b""
        if not data:
            self.selector.unregister(conn)
            self.controls.pop(conn, None)
            self.waiters = [w for w in self.waiters if w[0] is not conn]
            conn.close()
            return
        buffer = self.controls[conn] + data
        while b"\n" in buffer:
            line, buffer = buffer.split(b"\n", 1)
            self.control_line(conn, line.decode("utf-8", "replace").strip())
        self.controls[conn] = buffer

    def run(self):
        while True:
            timeout = None
            if self.timers:
                timeout = max(0.0, self.timers[0][0] - time.monotonic())
            for key, events in self.selector.select(timeout):
                kind, link = key.data
                if kind == "accept":
                    self.accept()
                elif kind == "control-accept":
                    conn, _ = self.control.accept()
                    self.controls[conn] = b""
                    self.selector.register(conn, selectors.EVENT_READ, ("control", conn))
                elif kind == "control":
                    self.control_readable(link)
                elif link.closed:
                    continue
                elif events & selectors.EVENT_WRITE:
                    self.writable(kind, link)
                elif events & selectors.EVENT_READ:
                    self.readable(kind, link)
            now = time.monotonic()
            while self.timers and self.timers[0][0] <= now and not self.frozen:
                heapq.heappop(self.timers)[2]()


def reply(conn, text):
    try:
        conn.sendall(text.encode() + b"\n")
    except OSError:
        pass


def listen():
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("127.0.0.1", 0))
    sock.listen(16)
    sock.setblocking(False)
    return sock


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--upstream-port", type=int, required=True)
    parser.add_argument("--decrypt", action="store_true")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--ca")
    parser.add_argument("--server-name", default="vynd.test")
    parser.add_argument("--ready-fd", type=int, default=1)
    args = parser.parse_args()
    if args.decrypt and not (args.cert and args.key and args.ca):
        parser.error("--decrypt needs --cert, --key and --ca")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    signal.signal(signal.SIGINT, lambda *_: sys.exit(0))
    proxy = Proxy(args)
    with os.fdopen(args.ready_fd, "w", closefd=args.ready_fd != 1) as ready:
        ready.write("%d %d\n" % proxy.ports())
        ready.flush()
    proxy.run()


if __name__ == "__main__":
    main()
