#!/usr/bin/env python3
"""Zips every file under a folder into an archive, each entry named by its path relative to the
folder (deflated, in name order): zip_folder.py <folder> <archive>. The screens' tests make the
content packages their test peers serve with it."""
import os
import sys
import zipfile

folder, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            z.write(path, os.path.relpath(path, folder))
