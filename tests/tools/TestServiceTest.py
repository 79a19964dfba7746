#!/usr/bin/env python3
"""tools/test-service.sh as a user runs it: the settings it prints name its port and a CA file
that exists, and the service it starts speaks XMPP on loopback, requires STARTTLS and shows a
certificate for vynd.test that the printed CA verifies. Ctrl+C (SIGINT) ends it.

Usage: TestServiceTest.py <repository root>
"""

import os
import re
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = None
STREAM = ("<?xml version='1.0'?><stream:stream to='vynd.test' xmlns='jabber:client' "
          "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def read_until(sock, marker, deadline):
    data = b""
    while marker not in data and time.monotonic() < deadline:
        chunk = sock.recv(4096)
        if not chunk:
            break
        data += chunk
    return data


class TestService(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.port = free_port()
        self.service = subprocess.Popen([os.path.join(ROOT, "tools", "test-service.sh"), "--port", str(self.port),
                                         self.folder.name], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        text=True)

    def tearDown(self):
        if self.service.poll() is None:
            self.service.kill()
            self.service.wait()
        self.service.stdout.close()
        self.folder.cleanup()

    def connect(self):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            self.assertIsNone(self.service.poll(), "the service ended")
            try:
                return socket.create_connection(("127.0.0.1", self.port), timeout=10)
            except OSError:
                time.sleep(0.1)
        self.fail("the service did not listen")

    def test_it_serves_xmpp_with_the_certificate_its_settings_trust(self):
        sock = self.connect()
        with sock:
            sock.sendall(STREAM.encode())
            features = read_until(sock, b"</stream:features>", time.monotonic() + 10)
            self.assertIn(b"<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/>", features)
            sock.sendall(b"<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>")
            self.assertIn(b"<proceed", read_until(sock, b"/>", time.monotonic() + 10))
            context = ssl.create_default_context(cafile=os.path.join(self.folder.name, "ca.pem"))
            with context.wrap_socket(sock, server_hostname="vynd.test") as tls:
                tls.sendall(STREAM.encode())
                self.assertIn(b"<mechanisms", read_until(tls, b"</stream:features>", time.monotonic() + 10))

        self.service.send_signal(signal.SIGINT)
        self.assertIsNotNone(self.service.wait(timeout=30))
        printed = self.service.stdout.read()
        self.assertIn("xmpp_port=%d\n" % self.port, printed)
        ca = re.search(r"^ca_file=(.*)$", printed, re.M).group(1)
        self.assertEqual(ca, os.path.join(self.folder.name, "ca.pem"))
        self.assertRegex(printed, r"phone number \d+ and the code \d+")

    def test_a_port_that_is_no_number_is_refused(self):
        self.service.kill()
        self.service.wait()
        run = subprocess.run([os.path.join(ROOT, "tools", "test-service.sh"), "--port", "43;x", self.folder.name],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 2)
        self.assertIn("the port must be a number", run.stderr)


if __name__ == "__main__":
    ROOT = sys.argv[1]
    unittest.main(argv=sys.argv[:1])
