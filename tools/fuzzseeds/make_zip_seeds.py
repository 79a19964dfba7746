#!/usr/bin/env python3
"""Writes the seed archives of the zip extraction fuzz target into fuzz/corpus/fuzz_zip_extract/:
a plain archive with a folder, a deflated one, archives whose entries try to leave the target
folder (a "../" name, an absolute name, a backslash name, a symbolic link), and archives past
the bounds on an extraction's folders (a path deeper than the bound, folders past the cap, a
name longer than a file system takes). The last three also go into
fuzz/corpus/fuzz_executable_archive/, whose target extracts with the program's own extraction.
Arguments, both optional: the two folders."""
import os
import stat
import sys
import zipfile

here = os.path.dirname(__file__)
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "fuzz", "corpus", "fuzz_zip_extract")
program_out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
    here, "..", "..", "fuzz", "corpus", "fuzz_executable_archive")
os.makedirs(out, exist_ok=True)
os.makedirs(program_out, exist_ok=True)

# The bounds of core/ArchiveFolders.h.
MAX_DEPTH = 32
MAX_FOLDERS = 4096
MAX_NAME_BYTES = 255


def archive(path, entries, compression=zipfile.ZIP_STORED):
    with zipfile.ZipFile(path, "w", compression) as z:
        for entry_name, data, mode in entries:
            info = zipfile.ZipInfo(entry_name, date_time=(2020, 1, 1, 0, 0, 0))
            info.create_system = 3  # Unix: the mode below is recorded
            info.external_attr = mode << 16
            info.compress_type = compression
            z.writestr(info, data)


def seed(name, entries, compression=zipfile.ZIP_STORED):
    archive(os.path.join(out, name), entries, compression)


def both(name, entries):
    seed(name, entries)
    archive(os.path.join(program_out, name.replace(".", "_")), entries)


FILE = stat.S_IFREG | 0o644
seed("plain.zip", [("dir/", b"", stat.S_IFDIR | 0o755), ("dir/a.txt", b"alpha", FILE)])
seed("deflated.zip", [("b.txt", b"b" * 4096, FILE)], zipfile.ZIP_DEFLATED)
seed("dotdot.zip", [("../evil.txt", b"x", FILE)])
seed("absolute.zip", [("/tmp/evil.txt", b"x", FILE)])
seed("backslash.zip", [("..\\evil.txt", b"x", FILE)])
seed("symlink.zip", [("link", b"/etc", stat.S_IFLNK | 0o777), ("link/passwd", b"x", FILE)])
both("deep.zip", [("first.txt", b"1", FILE), ("d/" * MAX_DEPTH + "x.txt", b"x", FILE)])
chain = MAX_DEPTH - 1  # folders of each entry below, all new
both("many_folders.zip",
     [("%d/" % i + "f/" * (chain - 1) + "x", b"", FILE) for i in range(MAX_FOLDERS // chain + 1)])
both("long_name.zip", [("first.txt", b"1", FILE), ("n" * (MAX_NAME_BYTES + 1), b"x", FILE)])
