#!/usr/bin/env python3
"""A private desktop with a running screen reader, for end-to-end tests of what a user hears.

Starts, in this order, and stops in the reverse order (each by its process id, awaited):
  1. private folders under --folder: home, runtime (0700), config, data and cache, named by
     HOME and the XDG_* variables, with GSettings in memory and a UTF-8 locale (--locale);
  2. Xvfb on a free display it chooses itself, not listening on TCP;
  3. a window manager (matchbox's, without title bars): like a desktop's, it gives a window
     that shows the input focus, and gives it back to the window below when one closes;
  4. a D-Bus session of its own;
  5. at-spi2-core's accessibility bus, enabled and told that a screen reader runs, as a
     desktop with accessibility on does;
  6. the fake speech-dispatcher (fake_ssip.py beside this file), writing what it hears to
     --transcript, one line per utterance, named by the speaking client;
  7. Orca, from the plain `orca` command (never --replace, which would end every Orca of the
     user), with a settings file of its own: speech on, key echo and braille off, no tutorial
     messages.
What these processes print goes to session.log in the folder.

Once Orca has said its first words ("Screen reader on."; it reads its settings, connects to the
speech server and the accessibility bus first), the session is ready: this script writes one line on the
descriptor --ready-fd (default: standard output), tab-separated NAME=VALUE pairs of what a
program needs to run in it and be read (DISPLAY, DBUS_SESSION_BUS_ADDRESS, SPEECHD_ADDRESS),
and waits until it is terminated (SIGTERM or SIGINT), when it stops everything. If a step
fails it says which on standard error, stops what it started and exits with status 1 without
writing the line. Only one Orca can run per user in a process namespace: if another runs
there, Orca refuses to start, and so does this session. The tests run it in a namespace of
their own (tools/private-pids.sh), so that the user's own Orca does not keep it from starting.

A developer can run it by hand (beside their own screen reader, in a namespace of its own),
start a program with the printed variables and read the transcript:
  tools/private-pids.sh tools/testpeers/orca_session.py --folder /tmp/orca --transcript /tmp/orca/heard.txt
"""
import argparse
import ctypes
import json
import os
import select
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SCREEN = "1280x800x24"
# How long each server may take to come up, and Orca to say it is on, in seconds. Orca is
# ready one to three seconds after its start on an idle machine; the sanitizer builds and a
# busy CI machine slow everything down.
SERVER_TIMEOUT_S = 20
# How many displays are tried before the session gives up.
DISPLAY_ATTEMPTS = 3
ORCA_TIMEOUT_S = 60
# How long a process may take to end once asked, in seconds, before it is killed.
STOP_TIMEOUT_S = 5
# Orca's utterances in the transcript; its first ("Screen reader on.", in the session's
# language) says that it runs.
ORCA_SPEAKS = "orca: "

# Orca's own settings: speech through speech-dispatcher, nothing spoken that depends on timing
# or on the keys typed (key echo, tutorial messages after a pause, tool tips), no braille.
ORCA_SETTINGS = {
    "enableSpeech": True,
    "speechServerFactory": "orca.speechdispatcherfactory",
    "enableBraille": False,
    "enableBrailleMonitor": False,
    "enableKeyEcho": False,
    "enableEchoByCharacter": False,
    "enableEchoByWord": False,
    "enableEchoBySentence": False,
    "enableTutorialMessages": False,
    "enableMnemonicSpeaking": False,
    "presentToolTips": False,
    "enableSound": False,
    "enableMouseReview": False,
    "firstStart": False,
}


class Failure(Exception):
    pass


def end_with_parent():
    """Run in each child before its program: the kernel sends it SIGTERM when this script ends,
    even when it is killed and cannot stop the session itself."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class Session:
    def __init__(self, folder, transcript, locale, debug=False):
        self.debug = debug
        self.folder = os.path.abspath(folder)
        self.transcript = os.path.abspath(transcript)
        self.locale = locale
        self.processes = []  # (name, Popen) in the order started
        self.env = {}
        self.log = None

    # 1. The folders and the variables every process of the session shares.
    def prepare(self):
        names = {"HOME": "home", "XDG_RUNTIME_DIR": "runtime", "XDG_CONFIG_HOME": "config",
                 "XDG_DATA_HOME": "data", "XDG_CACHE_HOME": "cache"}
        env = dict(os.environ)
        for variable, sub in names.items():
            path = os.path.join(self.folder, sub)
            os.makedirs(path, exist_ok=True)
            env[variable] = path
        os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
        # A transcript of an earlier session in the same folder would say Orca is on at once.
        open(self.transcript, "w", encoding="utf-8").close()
        self.log = open(os.path.join(self.folder, "session.log"), "ab")
        env.update({"GSETTINGS_BACKEND": "memory", "LANG": self.locale, "LC_ALL": self.locale})
        for variable in ("LANGUAGE", "DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                         "AT_SPI_BUS_ADDRESS", "SPEECHD_ADDRESS", "SESSION_MANAGER"):
            env.pop(variable, None)
        self.env = env

    def start(self, name, args, env=None, ready=False, **kwargs):
        """Starts a process and returns it; with `ready`, returns instead the first line it
        writes on the descriptor that "{fd}" in its arguments names."""
        read_end = write_end = None
        if ready:
            read_end, write_end = os.pipe()
            os.set_inheritable(write_end, True)
            kwargs["pass_fds"] = (write_end,)
            args = [a.replace("{fd}", str(write_end)) for a in args]
        # What the servers print (and the services the buses start) goes to the session's log,
        # never to this script's output, which may carry the ready line.
        kwargs.setdefault("stdout", self.log)
        kwargs.setdefault("stderr", subprocess.STDOUT)
        try:
            process = subprocess.Popen(args, env=env or self.env, stdin=subprocess.DEVNULL,
                                       preexec_fn=end_with_parent, **kwargs)
        except OSError as error:
            if read_end is not None:
                os.close(read_end)
            raise Failure("%s could not be started: %s" % (name, error))
        finally:
            if write_end is not None:
                os.close(write_end)
        self.processes.append((name, process))
        if not ready:
            return process
        line = b""
        deadline = time.monotonic() + SERVER_TIMEOUT_S
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while not line.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([pipe], [], [], left)[0]:
                    break
                chunk = pipe.read(1)
                if not chunk:
                    break
                line += chunk
        if not line.endswith(b"\n"):
            raise Failure("%s did not say where it listens" % name)
        return line.decode().strip()

    def display_with_window_manager(self):
        # Xvfb writes the display number it chose on the descriptor.
        display = self.start("Xvfb", ["Xvfb", "-displayfd", "{fd}", "-screen", "0", SCREEN, "-nolisten", "tcp"],
                             ready=True)
        self.env["DISPLAY"] = ":" + display
        # A client may find no display for a moment after Xvfb named it, on a busy machine: the
        # window manager, which gives up at once, starts once the display answers.
        self.wait_for(lambda: subprocess.run(["xprop", "-root", "-len", "0"], env=self.env, stdin=subprocess.DEVNULL,
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                             timeout=SERVER_TIMEOUT_S, check=False).returncode == 0,
                      "the display did not answer")
        # The window manager, ready once it has named itself on the root window; one that ended
        # will never be.
        manager = self.start("the window manager",
                             ["matchbox-window-manager", "-use_titlebar", "no", "-use_cursor", "no"])

        def named():
            if manager.poll() is not None:
                raise Failure("the window manager ended at its start")
            return "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                           "asking for the window manager")
        self.wait_for(named, "the window manager did not start")

    def run(self, args, what):
        result = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=SERVER_TIMEOUT_S, check=False)
        if result.returncode != 0:
            raise Failure("%s failed: %s" % (what, result.stderr.decode(errors="replace").strip()))
        return result.stdout.decode()

    def up(self):
        self.prepare()
        runtime = self.env["XDG_RUNTIME_DIR"]
        # 2. and 3. The display and its window manager.
        for attempt in range(1, DISPLAY_ATTEMPTS + 1):
            try:
                self.display_with_window_manager()
                break
            except Failure as failure:
                if attempt == DISPLAY_ATTEMPTS:
                    raise
                # Should the window manager still end at its start, a new display is tried; the
                # log keeps what happened.
                self.log.write(("orca_session: %s on %s; a new display\n" % (failure, self.env["DISPLAY"])).encode())
                self.log.flush()
                self.stop_processes()
        # 4. The D-Bus session.
        bus = self.start("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--print-address={fd}",
                                         "--address=unix:dir=" + runtime], ready=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus
        # 5. The accessibility bus, enabled, with a screen reader said to run.
        self.start("at-spi-bus-launcher", [LAUNCHER, "--launch-immediately"])
        self.run(["gdbus", "wait", "--session", "--timeout", str(SERVER_TIMEOUT_S), "org.a11y.Bus"],
                 "waiting for the accessibility bus")
        for status in ("IsEnabled", "ScreenReaderEnabled"):
            self.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                      "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", status, "<true>"],
                     "enabling " + status)
        # 6. The speech server, which every client of the session reaches by SPEECHD_ADDRESS.
        socket = self.start("the fake speech-dispatcher",
                            [sys.executable, os.path.join(HERE, "fake_ssip.py"), "--socket",
                             os.path.join(runtime, "ssip.sock"), "--record", os.path.join(self.folder, "ssip.txt"),
                             "--transcript", self.transcript, "--ready-fd", "{fd}"], ready=True)
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        # 7. Orca, with its settings.
        self.write_orca_settings()
        orca = self.start("Orca", ["orca"] + (["--debug", "--debug-file", os.path.join(self.folder, "orca-debug.txt")]
                                             if self.debug else []))
        deadline = time.monotonic() + ORCA_TIMEOUT_S
        while not self.heard_from(ORCA_SPEAKS):
            if orca.poll() is not None:
                raise Failure("Orca ended with status %d before it was on (is another Orca running? see %s)" %
                              (orca.returncode, self.log.name))
            if time.monotonic() >= deadline:
                raise Failure("Orca did not say it is on within %d s" % ORCA_TIMEOUT_S)
            time.sleep(0.05)

    @staticmethod
    def wait_for(condition, failure):
        deadline = time.monotonic() + SERVER_TIMEOUT_S
        while not condition():
            if time.monotonic() >= deadline:
                raise Failure(failure)
            time.sleep(0.02)

    def write_orca_settings(self):
        folder = os.path.join(self.env["XDG_DATA_HOME"], "orca")
        os.makedirs(folder, exist_ok=True)
        profile = dict(ORCA_SETTINGS, profile=["Default", "default"])
        settings = {"general": dict(ORCA_SETTINGS, startingProfile=["Default", "default"]),
                    "profiles": {"default": profile}, "pronunciations": {}, "keybindings": {}}
        with open(os.path.join(folder, "user-settings.conf"), "w", encoding="utf-8") as file:
            json.dump(settings, file, indent=4)

    def heard_from(self, speaker):
        try:
            with open(self.transcript, encoding="utf-8") as file:
                return any(heard.startswith(speaker) for heard in file)
        except FileNotFoundError:
            return False

    def down(self):
        self.stop_processes()
        if self.log:
            self.log.close()
            self.log = None

    def stop_processes(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(STOP_TIMEOUT_S)
                except subprocess.TimeoutExpired:
                    print("orca_session: %s did not end; killed" % name, file=sys.stderr)
                    process.kill()
                    process.wait()
        self.processes = []


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--folder", required=True, help="the session's own folder (created)")
    parser.add_argument("--transcript", required=True, help="where the utterances are written")
    parser.add_argument("--locale", default="C.UTF-8")
    parser.add_argument("--ready-fd", type=int, default=1)
    parser.add_argument("--orca-debug", action="store_true", help="Orca writes its debug log to orca-debug.txt")
    args = parser.parse_args()

    # A test starts it from any of its threads, whose blocked signals it would inherit.
    signal.pthread_sigmask(signal.SIG_SETMASK, [])

    def stop(*_):
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    os.makedirs(args.folder, exist_ok=True)
    session = Session(args.folder, args.transcript, args.locale, args.orca_debug)
    status = 0
    try:
        session.up()
        names = ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SPEECHD_ADDRESS")
        os.write(args.ready_fd, ("\t".join("%s=%s" % (n, session.env[n]) for n in names) + "\n").encode())
        while True:
            signal.pause()
    except KeyboardInterrupt:
        status = 0
    except (Failure, subprocess.TimeoutExpired, OSError) as error:
        print("orca_session: %s" % error, file=sys.stderr)
        status = 1
    finally:
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        session.down()
    return status


if __name__ == "__main__":
    sys.exit(main())
