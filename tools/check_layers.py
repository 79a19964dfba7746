#!/usr/bin/env python3
"""Fails when a source file includes a header of a library above its own.

The libraries stand in one order (see the design notes): core; config, flex, chess; lang,
platform; the interpreter's engine, then its libraries; appcore; media; controls; net; screens;
rooms; games; app. A library may include its own headers and those of libraries of a lower
rank; libraries of one rank do not include each other, except where ALSO_ALLOWED says so.
Tests, benchmarks, fuzz targets and tools are checked as the library they exercise: tests/<x>/
as the library of <x>/ (with every library inside <x>/, such as both platform backends),
bench/ and fuzz/ and tools/ as the program (they may use any library).

Usage: tools/check_layers.py [repository root]   (exit status 1 and one line per violation)
"""

import os
import re
import sys

# (path prefix, library, rank). The longest matching prefix names a file's library; the order
# here is only for reading.  grep tag: ORDER LAYERS
LIBRARIES = [
    ("content/", "content", 0),
    ("core/", "core", 0),
    # The XMPP transport uses nothing but core, so the network thread above can be replaced
    # without it.
    ("net/Xmpp", "net-transport", 0.5),
    ("net/TlsSocket", "net-transport", 0.5),
    ("net/StanzaReader", "net-transport", 0.5),
    ("net/XmlDom", "net-transport", 0.5),
    ("net/XmlEscape", "net-transport", 0.5),
    ("net/WireText", "net-transport", 0.5),
    ("net/RosterIndex", "net-transport", 0.5),
    ("net/EntryPool", "net-transport", 0.5),
    ("net/ProbeIndex", "net-transport", 0.5),
    ("net/PullReader", "net-transport", 0.5),
    ("net/PresenceFields", "net-transport", 0.5),
    ("net/NetSettings", "net-transport", 0.5),
    ("config/", "config", 1),
    ("cross_controls/flex/", "flex", 1),
    ("games/chess/", "chess", 1),
    ("lang/", "lang", 2),
    ("platform/", "platform", 2),
    ("platform/headless/", "platform-headless", 2.5),
    ("platform/qt/", "platform-qt", 2.5),
    ("scripter/", "scripter", 3),
    ("scripter/lib/", "scripter-lib", 3.5),
    ("scripter/io/", "scripter-io", 3.5),
    ("scripter/web/", "scripter-web", 3.5),
    ("scripter/devtools/", "scripter-devtools", 3.5),
    # The one list of the built-in groups links every library of the interpreter.
    ("scripter/all/", "scripter-all", 3.7),
    ("appcore/", "appcore", 4),
    # Media stands below the controls: the controls speak and annotate through its speech
    # bridge and show its pictures; what media needs of controls or screens (animated
    # containers, a screen's window) it declares as small interfaces.
    ("media/", "media", 4.5),
    ("cross_controls/", "controls", 5),
    # The animation engine moves panels of the animating container: it stands above the
    # controls, which reach it through the manager maker it installs.
    ("media/Animation", "animation", 5.5),
    ("net/", "net", 6),
    ("screens/", "screens", 7),
    ("rooms/", "rooms", 8),
    ("games/", "games", 9),
    ("app/", "app", 10),
]

# Pairs of one rank (or a backend below its interface) where the first may include the second.
ALSO_ALLOWED = {
    ("platform-headless", "platform"),
    ("platform-qt", "platform"),
}

# Folders checked as another library: (prefix, library it is checked as).
CHECKED_AS = [
    # The shipped content is data; its tests read it through the stores that load it (pictures
    # and sounds), so they are checked as that library.
    ("tests/content/", "media"),
    ("bench/", "app"),
    ("fuzz/", "app"),
    ("tools/", "app"),
]

SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def library_of(path):
    best = None
    for prefix, name, rank in LIBRARIES:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, name, rank)
    return best


def checked_library(path):
    """The library whose rules a file of the repository follows, or None when unchecked."""
    for prefix, name in CHECKED_AS:
        if path.startswith(prefix):
            return next(entry for entry in LIBRARIES if entry[1] == name)
    if path.startswith("tests/"):
        rest = path[len("tests/"):]
        if "/" not in rest:
            return None  # shared test helpers
        return library_of(rest)
    return library_of(path)


def test_folder(source):
    """The folder a test file mirrors, with its slash: tests/platform/X.cpp -> platform/."""
    return source.split("/")[1] + "/"


def resolve(root, source, header):
    """The repository path an include names: beside the source first, then from the root."""
    beside = os.path.normpath(os.path.join(os.path.dirname(source), header))
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    if os.path.isfile(os.path.join(root, header)):
        return os.path.normpath(header)
    return None


def violations(root):
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(".") and d != "build"]
        for file in files:
            if not file.endswith(SOURCE_SUFFIXES):
                continue
            source = os.path.relpath(os.path.join(folder, file), root)
            own = checked_library(source)
            if own is None:
                continue
            with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    header = resolve(root, source, match.group(1))
                    if header is None or header.startswith("tests/"):
                        continue
                    target = library_of(header)
                    if target is None or target[1] == own[1]:
                        continue
                    if source.startswith("tests/") and header.startswith(test_folder(source)):
                        continue
                    if target[2] < own[2] or (own[1], target[1]) in ALSO_ALLOWED:
                        continue
                    found.append(f"{source}:{number}: {own[1]} includes {header} of {target[1]}, "
                                 f"which is not below it")
    return found


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    found = violations(root)
    for line in sorted(found):
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
