#!/usr/bin/env python3
"""Writes the content archives of the screens' content tests into the folder given as the
only argument: good.zip (sounds and pictures under snd/ and img/) and one archive for each way
an archive can try to write outside its folder or past the caps."""
import os
import sys
import zipfile

# The caps of content archives: 256 MiB unpacked, 65,536 entries, 4,096 folders, paths 32
# components deep, names of 255 bytes.
MAX_BYTES = 256 * 1024 * 1024
MAX_ENTRIES = 65536
MAX_FOLDERS = 4096
MAX_DEPTH = 32
MAX_NAME_BYTES = 255

out = sys.argv[1]


def archive(name, entries):
    """entries: (name, bytes) pairs or ZipInfo/bytes pairs, in order."""
    with zipfile.ZipFile(os.path.join(out, name), "w", zipfile.ZIP_DEFLATED) as z:
        for entry, data in entries:
            z.writestr(entry, data)


good = [("snd/", b""), ("snd/ding.ogg", b"OggS" + bytes(range(256)) * 4), ("img/pic.png", b"\x89PNG" + b"p" * 300)]
archive("good.zip", good)
archive("parent.zip", good + [("../escaped.txt", b"out")])
archive("absolute.zip", good + [("/vynd-content-test-absolute.txt", b"out")])
link = zipfile.ZipInfo("snd/link")
link.create_system = 3  # Unix, so that the mode counts
link.external_attr = (0o120777 << 16)
archive("link.zip", good + [(link, b"../../../..")])

# One byte over the unpacked cap, written in chunks (zeros compress to almost nothing).
with zipfile.ZipFile(os.path.join(out, "over-bytes.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    for name, data in good:
        z.writestr(name, data)
    with z.open("snd/huge.ogg", "w", force_zip64=True) as f:
        chunk = bytes(1024 * 1024)
        for _ in range(MAX_BYTES // len(chunk)):
            f.write(chunk)
        f.write(b"x")

# One entry over the cap.
with zipfile.ZipFile(os.path.join(out, "over-entries.zip"), "w", zipfile.ZIP_STORED) as z:
    for i in range(MAX_ENTRIES + 1):
        z.writestr("img/%d" % i, b"")

# A path one folder deeper than the bound, and folders one past the cap (each entry's path
# makes MAX_DEPTH - 1 folders, all new).
archive("deep.zip", good + [("d/" * MAX_DEPTH + "x.png", b"x")])
chain = MAX_DEPTH - 1
archive("many-folders.zip",
        good + [("%d/" % i + "f/" * (chain - 1) + "x.png", b"x") for i in range(MAX_FOLDERS // chain + 1)])

# A name one byte longer than a file system takes.
archive("long-name.zip", good + [("img/" + "n" * (MAX_NAME_BYTES - 3) + ".png", b"x")])
