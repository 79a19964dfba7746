#!/usr/bin/python3
"""Saves a picture of a whole X display as PNG, to see a program that runs without a desktop
(tools/run-vynd.sh prints the command for its display).

Usage: DISPLAY=:N tools/screenshot.py FILE.png
"""
import sys

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    # Importing Gdk opened the display that DISPLAY names, when it could.
    if Gdk.Display.get_default() is None:
        print("screenshot: no display (is DISPLAY set?)", file=sys.stderr)
        return 1
    root = Gdk.get_default_root_window()
    picture = Gdk.pixbuf_get_from_window(root, 0, 0, root.get_width(), root.get_height())
    if picture is None:
        print("screenshot: the display could not be read", file=sys.stderr)
        return 1
    picture.savev(sys.argv[1], "png", [], [])
    return 0


if __name__ == "__main__":
    sys.exit(main())
