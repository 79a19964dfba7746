#!/usr/bin/env python3
"""tools/private-pids.sh, which the desktop tests run in: a command in there sees none of the
processes outside (a screen reader among them), so a test's Orca session starts beside one that
already runs; the command's exit status comes back, and what it leaves running ends with it.

ctest runs this file itself through tools/private-pids.sh (it starts Orca sessions), so the
session it starts first, standing for the user's own screen reader, is not the user's: the
check holds on a machine where the user's Orca runs too."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PRIVATE_PIDS = os.path.join(ROOT, "tools", "private-pids.sh")
ORCA_SESSION = os.path.join(ROOT, "tools", "testpeers", "orca_session.py")
# A generous bound for what ends at once; an Orca session's own steps have their deadlines.
QUICK_S = 30
# Where X servers write the keymaps they compile at their start.
XKB_OUTPUT = "/var/lib/xkb"
SESSION_S = 120

# What the script tries, in its order; with none allowed here the checks cannot hold.
NAMESPACES = (["unshare", "--pid", "--fork", "--mount-proc", "--kill-child", "true"],
              ["unshare", "--user", "--map-current-user", "--pid", "--fork", "--mount-proc", "--kill-child", "true"])


def namespace_allowed():
    return any(subprocess.run(way, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
               for way in NAMESPACES)


def remove_if_there(path):
    try:
        os.remove(path)
    except FileNotFoundError:
        pass


# The command names of the processes /proc shows, printed by a Python run wherever it runs.
LIST_NAMES = ("import os\n"
              "for pid in filter(str.isdigit, os.listdir('/proc')):\n"
              "    try:\n"
              "        print(open('/proc/%s/comm' % pid).read().strip())\n"
              "    except OSError:\n"
              "        pass\n")


def names_seen(private):
    command = [sys.executable, "-c", LIST_NAMES]
    result = subprocess.run([PRIVATE_PIDS] + command if private else command, capture_output=True, text=True,
                            timeout=QUICK_S, check=True)
    return result.stdout.split()


@unittest.skipUnless(namespace_allowed(), "no private process namespace can be made here")
class PrivateProcessNamespace(unittest.TestCase):
    def test_a_screen_reader_outside_is_not_seen(self):
        # A process named as the screen reader, as the program's detection and Orca's own look
        # for it (the name in /proc/<pid>/comm is the program file's).
        with tempfile.TemporaryDirectory() as folder:
            reader = os.path.join(folder, "orca")
            shutil.copy(shutil.which("sleep"), reader)
            process = subprocess.Popen([reader, "600"])
            try:
                self.assertIn("orca", names_seen(private=False))
                self.assertNotIn("orca", names_seen(private=True))
            finally:
                process.kill()
                process.wait()

    def test_exit_status_comes_back(self):
        for status in (0, 3):
            with self.subTest(status=status):
                self.assertEqual(subprocess.run([PRIVATE_PIDS, "sh", "-c", "exit %d" % status],
                                                timeout=QUICK_S).returncode, status)

    def test_what_the_command_leaves_running_ends_with_it(self):
        # The process left behind holds the pipe's writing end: the reader sees its end only
        # once that process is gone too.
        result = subprocess.run([PRIVATE_PIDS, "sh", "-c", "sleep 600 & echo left"], capture_output=True, text=True,
                                timeout=QUICK_S)
        self.assertEqual((result.returncode, result.stdout), (0, "left\n"))


# Starts an X server in the namespace it runs in, marks its root window with its own name, waits
# until the other namespace's server is marked too, and prints the display and the mark it reads
# back: a server shared with the other namespace reads the other's mark (the server is kept from
# resetting when its last client leaves, so that the mark stays).
MARK_OWN_DISPLAY = r"""
set -eu
name=$1 shared=$2
exec 3>"$shared/$name.fd"
Xvfb -displayfd 3 -noreset -screen 0 64x64x24 -nolisten tcp 2>/dev/null &
until [ -s "$shared/$name.fd" ]; do sleep 0.05; done
export DISPLAY=:$(cat "$shared/$name.fd")
xprop -root -f VYND_MARK 8s -set VYND_MARK "$name"
touch "$shared/$name.marked"
for other in a b; do until [ -e "$shared/$other.marked" ]; do sleep 0.05; done; done
echo "$DISPLAY $(xprop -root VYND_MARK)"
"""


@unittest.skipUnless(namespace_allowed(), "no private process namespace can be made here")
class XServersApart(unittest.TestCase):
    def test_two_namespaces_get_an_x_server_each(self):
        # The folder both namespaces share lies outside /tmp, which each has of its own.
        with tempfile.TemporaryDirectory(dir=os.getcwd()) as shared:
            # The second starts once the first's server runs, as one test's beside another's;
            # both run the same steps, so their processes have the same numbers in their
            # namespaces.
            runs = []
            for name in ("a", "b"):
                runs.append(subprocess.Popen([PRIVATE_PIDS, "bash", "-c", MARK_OWN_DISPLAY, "mark", name, shared],
                                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True))
                fd = os.path.join(shared, name + ".fd")
                deadline = time.monotonic() + QUICK_S
                while not (os.path.exists(fd) and os.path.getsize(fd)) and time.monotonic() < deadline:
                    time.sleep(0.05)
            outputs = [run.communicate(timeout=QUICK_S) for run in runs]
        for name, run, (out, err) in zip(("a", "b"), runs, outputs):
            with self.subTest(namespace=name):
                self.assertEqual(run.returncode, 0, err)
                self.assertTrue(out.strip().endswith('VYND_MARK(STRING) = "%s"' % name), out + err)

    def test_the_compiled_keymaps_folder_is_the_namespaces_own(self):
        # Each namespace's X server takes display 0 and compiles its keymap to the same name
        # there, so two servers starting together took each other's keymap away.
        if not os.path.isdir(XKB_OUTPUT):
            self.skipTest(XKB_OUTPUT + " does not exist here")
        name = "server-private-pids-test.xkm"
        self.addCleanup(remove_if_there, os.path.join(XKB_OUTPUT, name))
        result = subprocess.run([PRIVATE_PIDS, "bash", "-c", 'echo inside > "$1/$2" && ls -A "$1"', "mark", XKB_OUTPUT,
                                 name], capture_output=True, text=True, timeout=QUICK_S)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.split(), [name], "the shared folder's files were seen in the namespace")
        self.assertFalse(os.path.exists(os.path.join(XKB_OUTPUT, name)), "the file reached the shared folder")


@unittest.skipUnless(namespace_allowed(), "no private process namespace can be made here")
class BesideARunningOrca(unittest.TestCase):
    def start_session(self, folder, private):
        command = [sys.executable, ORCA_SESSION, "--folder", folder, "--transcript", os.path.join(folder, "heard.txt")]
        # A session of its own, so that one signal to its group reaches the session's runner
        # (the namespace's first process passes on no signal).
        process = subprocess.Popen([PRIVATE_PIDS] + command if private else command, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True, start_new_session=True)
        self.addCleanup(self.stop_session, process)
        return process

    @staticmethod
    def stop_session(process):
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGTERM)
        try:
            process.communicate(timeout=SESSION_S)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.communicate()

    def await_ready(self, process):
        """The session's ready line, or its error output when it ended without one."""
        line = process.stdout.readline()
        if line:
            return line, ""
        process.wait(SESSION_S)
        return "", process.stderr.read()

    def test_a_second_session_starts_in_its_own_namespace(self):
        with tempfile.TemporaryDirectory() as folder:
            first = self.start_session(os.path.join(folder, "first"), private=False)
            ready, error = self.await_ready(first)
            self.assertIn("DISPLAY=", ready, error)
            # Beside it, plainly, Orca refuses to start: that is what the namespace is for.
            plain = self.start_session(os.path.join(folder, "plain"), private=False)
            ready, error = self.await_ready(plain)
            self.assertEqual(ready, "")
            self.assertIn("Orca ended", error)
            private = self.start_session(os.path.join(folder, "private"), private=True)
            ready, error = self.await_ready(private)
            self.assertIn("DISPLAY=", ready, error)


if __name__ == "__main__":
    unittest.main()
