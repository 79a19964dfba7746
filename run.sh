#!/usr/bin/env bash
# Installs what is missing, builds Vynd (release) and starts it, offline, with the content
# that ships inside the program. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake --preset release
cmake --build --preset release --target vynd
exec build/release/app/vynd "$@"
