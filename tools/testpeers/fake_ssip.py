#!/usr/bin/env python3
"""A stand-in for speech-dispatcher: an SSIP server on a Unix socket for tests and benchmarks.

It answers what libspeechd and the Python client (a screen reader's) send with the codes the
real daemon replies with: client name, priority and other SET commands, SPEAK with its
dot-stuffed data, CHAR, KEY and SOUND_ICON, CANCEL, STOP, PAUSE and RESUME, BLOCK, QUIT,
HISTORY GET CLIENT_ID (one id per connection), LIST OUTPUT_MODULES, LIST VOICES, LIST
SYNTHESIS_VOICES and GET. A connection that turned a NOTIFICATION on gets the BEGIN and END
events of each message it queues shortly after the reply, as from a synthesizer that speaks
at once and in no time. It records, in
the order they arrived over every connection, one line per command of these kinds, and one
line for each connection:

  CONNECT                             a connection was taken
  REFUSED                             a connection was closed at once (--refuse)
  SET <the rest of the command>       e.g. SET SELF PRIORITY MESSAGE
  SPEAK <the text>                    line breaks written "\\n", carriage returns "\\r"
  CANCEL <the rest of the command>    e.g. CANCEL SELF

Each line is flushed to --record before the reply goes out, so a client whose call has
returned finds its command recorded.

With --transcript it also writes what a listener would hear, one line per utterance in the
order they arrived: "<speaker>: <text>", where the speaker is the name part of the client's
CLIENT_NAME (user:name:component) in lower case, or "?" before one was set; SSML markup
(SSML_MODE on) is removed and its entities decoded, and white space is collapsed. A CANCEL or
STOP is written "<speaker>: [cancel]"; CHAR, KEY and SOUND_ICON "<speaker>: [char x]" and so
on. With VYND_SPEECH_TIMES in the environment, each transcript line is also written to the
file it names after the time it was heard, "<seconds since the epoch> <speaker>: <text>".
With --refuse every connection is closed at once,
before anything is read. Any other command is answered "300 ERR UNKNOWN COMMAND" and
recorded as "UNKNOWN <command>", so a test sees what it did not expect.

Once the socket listens, the server writes its path and a line break to the descriptor
--ready-fd (default: standard output). It runs until it is terminated.
"""
import argparse
import html
import itertools
import os
import re
import signal
import socket
import sys
import threading
import time

# Names the file where the transcript's lines are also written with their times.
TIMES_VARIABLE = "VYND_SPEECH_TIMES"

# A command line longer than this is a client fault: the connection is closed.
MAX_LINE = 1 << 20

REPLIES = {
    "SET": b"203 OK SET\r\n",
    "CANCEL": b"213 OK CANCELED\r\n",
    "STOP": b"210 OK STOPPED\r\n",
    "PAUSE": b"211 OK PAUSED\r\n",
    "RESUME": b"212 OK RESUMED\r\n",
}
SET_REPLIES = {
    "CLIENT_NAME": b"208 OK CLIENT NAME SET\r\n",
    "PRIORITY": b"202 OK PRIORITY SET\r\n",
    "SSML_MODE": b"219 OK SSML MODE SET\r\n",
    "NOTIFICATION": b"220 OK NOTIFICATION SET\r\n",
}
# How long after a message is queued its BEGIN and END events go out: a client learns the
# message's id from the reply and only then waits for its events.
EVENT_DELAY_S = 0.02
# What LIST and GET answer: one output module, one voice, and the values a fresh daemon has.
MODULES = ["dummy"]
SYNTHESIS_VOICES = ["Dummy\tnone\tnone"]
SYMBOLIC_VOICES = ["MALE1", "MALE2", "MALE3", "FEMALE1", "FEMALE2", "FEMALE3", "CHILD_MALE", "CHILD_FEMALE"]
GET_VALUES = {"OUTPUT_MODULE": "dummy", "LANGUAGE": "en", "RATE": "0", "PITCH": "0", "VOLUME": "100",
              "PUNCTUATION": "none", "VOICE_TYPE": "MALE1"}
# The kinds of single-sign messages and how the transcript writes them.
SIGNS = {"CHAR": "char", "KEY": "key", "SOUND_ICON": "sound"}
# SSML markup: tags, and the entities decoded after them.
TAG = re.compile(r"<[^>]*>")


def multiline(code, lines, message):
    return b"".join(b"%d-%s\r\n" % (code, line.encode()) for line in lines) + b"%d %s\r\n" % (
        code, message.encode())


def spoken(text, ssml):
    """What a listener hears of a message: its text without markup, white space collapsed."""
    if ssml:
        text = html.unescape(TAG.sub(" ", text))
    return " ".join(text.split())


class Recorder:
    def __init__(self, path, transcript):
        self.lock = threading.Lock()
        self.file = open(path, "a", encoding="utf-8") if path else None
        self.transcript = open(transcript, "a", encoding="utf-8") if transcript else None
        # The same lines with the time each was heard (seconds since the epoch), when the
        # environment names a file for them (bench/orca_latency_bus.sh).
        times = os.environ.get(TIMES_VARIABLE)
        self.times = open(times, "a", encoding="utf-8") if transcript and times else None

    def add(self, line):
        if not self.file:
            return
        with self.lock:
            self.file.write(line + "\n")
            self.file.flush()

    def heard(self, speaker, text):
        if not self.transcript:
            return
        with self.lock:
            self.transcript.write("%s: %s\n" % (speaker, text))
            self.transcript.flush()
            if self.times:
                self.times.write("%.6f %s: %s\n" % (time.time(), speaker, text))
                self.times.flush()


class Connection:
    def __init__(self, sock, recorder, message_ids, client_id):
        self.sock = sock
        self.recorder = recorder
        self.message_ids = message_ids
        self.client_id = client_id
        self.pending = b""
        self.speaker = "?"
        self.ssml = False
        self.notifications = set()
        # Replies and delayed events never interleave on the socket.
        self.sending = threading.Lock()

    def send(self, data):
        with self.sending:
            self.sock.sendall(data)

    def queued(self, message_id):
        """The reply to a queued message; its events follow a little later, as from a daemon."""
        self.send(b"225-%d\r\n225 OK MESSAGE QUEUED\r\n" % message_id)
        events = b""
        for code, event in ((701, "BEGIN"), (702, "END")):
            if event in self.notifications or "ALL" in self.notifications:
                events += b"%d-%d\r\n%d-%d\r\n%d %s\r\n" % (code, message_id, code, self.client_id, code,
                                                              event.encode())
        if events:
            timer = threading.Timer(EVENT_DELAY_S, self.send_quietly, args=(events,))
            timer.daemon = True
            timer.start()

    def send_quietly(self, data):
        try:
            self.send(data)
        except OSError:
            pass  # the client has gone

    def settings(self, rest):
        """What a SET command changes of this connection's transcript and events."""
        words = rest.split(" ")
        what = words[1].upper() if len(words) > 1 else ""
        value = " ".join(words[2:])
        if what == "CLIENT_NAME":
            parts = value.strip('"').split(":")
            self.speaker = (parts[1] if len(parts) > 1 else parts[0]).lower() or "?"
        elif what == "SSML_MODE":
            self.ssml = value.lower() == "on"
        elif what == "NOTIFICATION" and len(words) > 3:
            event = words[2].upper()
            if words[3].lower() == "on":
                self.notifications.add(event)
            else:
                self.notifications.discard(event)
        return what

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
                self.send(b"230 OK RECEIVING DATA\r\n")
                text = []
                for data in lines:
                    if data == ".":
                        break
                    text.append(data[1:] if data.startswith("..") else data)
                else:
                    return
                joined = "\n".join(text)
                self.recorder.add("SPEAK " + joined.replace("\r", "\\r").replace("\n", "\\n"))
                self.recorder.heard(self.speaker, spoken(joined, self.ssml))
                self.queued(next(self.message_ids))
            elif command in SIGNS:
                self.recorder.add(command + " " + rest)
                self.recorder.heard(self.speaker, "[%s %s]" % (SIGNS[command], rest))
                self.queued(next(self.message_ids))
            elif command == "SET":
                self.recorder.add("SET " + rest)
                self.send(SET_REPLIES.get(self.settings(rest), REPLIES["SET"]))
            elif command in ("CANCEL", "STOP"):
                self.recorder.add(command + " " + rest)
                self.recorder.heard(self.speaker, "[cancel]")
                self.send(REPLIES[command])
            elif command in ("PAUSE", "RESUME"):
                self.send(REPLIES[command])
            elif command == "BLOCK":
                begin = rest.upper() == "BEGIN"
                self.send(b"260 OK INSIDE BLOCK\r\n" if begin else b"261 OK OUTSIDE BLOCK\r\n")
            elif command == "HISTORY" and rest.upper() == "GET CLIENT_ID":
                self.send(b"245-%d\r\n245 OK CLIENT ID SENT\r\n" % self.client_id)
            elif command == "LIST" and rest.upper() == "OUTPUT_MODULES":
                self.send(multiline(250, MODULES, "OK MODULE LIST SENT"))
            elif command == "LIST" and rest.upper() == "SYNTHESIS_VOICES":
                self.send(multiline(249, SYNTHESIS_VOICES, "OK VOICE LIST SENT"))
            elif command == "LIST" and rest.upper() == "VOICES":
                self.send(multiline(249, SYMBOLIC_VOICES, "OK VOICE LIST SENT"))
            elif command == "GET" and rest.upper() in GET_VALUES:
                self.send(multiline(251, [GET_VALUES[rest.upper()]], "OK GET RETURNED"))
            elif command == "QUIT":
                self.send(b"231 HAPPY HACKING\r\n")
                return
            else:
                self.recorder.add("UNKNOWN " + line)
                self.send(b"300 ERR UNKNOWN COMMAND\r\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--socket", required=True)
    parser.add_argument("--record", default="")
    parser.add_argument("--transcript", default="")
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
    recorder = Recorder(args.record, args.transcript)
    message_ids = itertools.count(1)
    client_ids = itertools.count(1)
    os.write(args.ready_fd, (args.socket + "\n").encode())

    def run(sock, client_id):
        with sock:
            try:
                Connection(sock, recorder, message_ids, client_id).serve()
            except OSError:
                pass

    while True:
        sock, _ = server.accept()
        if args.refuse:
            recorder.add("REFUSED")
            sock.close()
            continue
        recorder.add("CONNECT")
        threading.Thread(target=run, args=(sock, next(client_ids)), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
