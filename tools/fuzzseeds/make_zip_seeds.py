#!/usr/bin/env python3
"""Writes the seed archives of the zip extraction fuzz target into fuzz/corpus/fuzz_zip_extract/:
a plain archive with a folder, a deflated one, and archives whose entries try to leave the
target folder (a "../" name, an absolute name, a backslash name, a symbolic link)."""
import os
import stat
import sys
import zipfile

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "fuzz", "corpus", "fuzz_zip_extract")
os.makedirs(out, exist_ok=True)


def archive(name, entries, compression=zipfile.ZIP_STORED):
    with zipfile.ZipFile(os.path.join(out, name), "w", compression) as z:
        for entry_name, data, mode in entries:
            info = zipfile.ZipInfo(entry_name, date_time=(2020, 1, 1, 0, 0, 0))
            info.create_system = 3  # Unix: the mode below is recorded
            info.external_attr = mode << 16
            info.compress_type = compression
            z.writestr(info, data)


archive("plain.zip", [("dir/", b"", stat.S_IFDIR | 0o755), ("dir/a.txt", b"alpha", stat.S_IFREG | 0o644)])
archive("deflated.zip", [("b.txt", b"b" * 4096, stat.S_IFREG | 0o644)], zipfile.ZIP_DEFLATED)
archive("dotdot.zip", [("../evil.txt", b"x", stat.S_IFREG | 0o644)])
archive("absolute.zip", [("/tmp/evil.txt", b"x", stat.S_IFREG | 0o644)])
archive("backslash.zip", [("..\\evil.txt", b"x", stat.S_IFREG | 0o644)])
archive("symlink.zip", [("link", b"/etc", stat.S_IFLNK | 0o777), ("link/passwd", b"x", stat.S_IFREG | 0o644)])
