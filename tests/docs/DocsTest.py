#!/usr/bin/env python3
"""The guides under docs/ hold what they claim of the tree.

- docs/ARCHITECTURE.md names the libraries in the order tools/check_layers.py holds them, one
  heading each, and every file or folder it names exists.
- docs/SCRIPTING.md's example, run by the script runner, prints the output the guide shows.

Usage: DocsTest.py <repository root> <vynd_scriptrun>
"""

import glob
import importlib.util
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = None
SCRIPTRUN = None


def read(name):
    with open(os.path.join(ROOT, name), encoding="utf-8") as text:
        return text.read()


def layer_names():
    spec = importlib.util.spec_from_file_location("check_layers", os.path.join(ROOT, "tools", "check_layers.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    names = []
    for _, name, _ in module.LIBRARIES:
        if name not in names:
            names.append(name)
    return names


def section(text, heading):
    """The lines of a "## heading" section, up to the next "## " heading."""
    start = text.index("## " + heading + "\n")
    end = text.find("\n## ", start + 1)
    return text[start:end if end >= 0 else len(text)]


class Architecture(unittest.TestCase):
    def test_the_libraries_stand_in_the_layer_order(self):
        libraries = section(read("docs/ARCHITECTURE.md"), "The libraries, bottom up")
        headings = re.findall(r"^### (\S+) \(", libraries, re.M)
        self.assertEqual(headings, layer_names())

    def test_every_path_it_names_exists(self):
        missing = []
        top = set(os.listdir(ROOT))
        for path in re.findall(r"`([^`\s]+/[^`\s]*)`", read("docs/ARCHITECTURE.md")):
            if "<" in path or path.split("/")[0] not in top:
                continue  # a placeholder, or a path of the program's folders or of a sub-folder named before
            found = glob.glob(os.path.join(ROOT, path)) if "*" in path else os.path.exists(os.path.join(ROOT, path))
            if not found:
                missing.append(path)
        self.assertEqual(missing, [])


class Scripting(unittest.TestCase):
    def test_the_example_prints_what_the_guide_shows(self):
        text = read("docs/SCRIPTING.md")
        example = section(text, "An example")
        script = re.search(r"```pascal\n(.*?)```", example, re.S).group(1)
        output = re.search(r"```text\n(.*?)```", example, re.S).group(1)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "example.pas")
            with open(path, "w", encoding="utf-8") as file:
                file.write(script)
            run = subprocess.run([SCRIPTRUN, path], capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout, output)


if __name__ == "__main__":
    ROOT, SCRIPTRUN = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
