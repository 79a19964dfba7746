#!/bin/bash
# Writes cmake/startup-functions.txt: the program's functions that its starts run (the first
# start to the main window, the next start, the first start to the offline screen), found by
# running the optimised build's start-up probe under callgrind (bench/startup_instructions.sh).
# An optimised build linked with lld places them together at the start of the program's code
# (cmake/Linker.cmake). Run it again when what the start runs has changed much: names that are
# gone are skipped by the linker, and new start-up functions missing from the list only lie
# among the rest, so a stale list costs memory, never correctness. Changing how sources are
# batched into compiler runs renames every static initialiser (they are named after the batch),
# which a start all runs: run it again after such a change too.
# Usage: tools/startup-functions.sh [release build folder] (default: build/release)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build/release}
profiles=$(mktemp -d)
trap 'rm -rf "$profiles"' EXIT

VYND_CALLGRIND_DEMANGLE=no "$here/bench/startup_instructions.sh" "$build" "$profiles" >/dev/null

# Callgrind names each object ("ob=", "cob=") and function ("fn=", "cfn=") in full the first
# time and by number after; a called function belongs to the object of the "cob=" line just
# before it, else to the current "ob=". Kept: the probe's own functions, sorted, each once,
# without callgrind's recursion marks ("'2") and its names for code without a symbol.
python3 - "$profiles"/callgrind.{ours,again,offline} >"$here/cmake/startup-functions.txt" <<'EOF'
import re
import sys

names = set()
for path in sys.argv[1:]:
    objects = {}
    current = called = None
    with open(path) as profile:
        for line in profile:
            match = re.match(r"^(ob|cob|fn|cfn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if not match:
                continue
            kind, number, name = match.groups()
            if kind in ("ob", "cob"):
                if name:
                    objects[number] = name
                if kind == "ob":
                    current, called = objects[number], None
                else:
                    called = objects[number]
                continue
            owner = called if kind == "cfn" and called else current
            if kind == "cfn":
                called = None
            if name and owner and owner.endswith("/vynd_startup_probe") and not name.startswith(("0x", "(")):
                names.add(re.sub(r"'\d+$", "", name))
print("\n".join(sorted(names)))
EOF
echo "$(wc -l <"$here/cmake/startup-functions.txt") functions in cmake/startup-functions.txt"
