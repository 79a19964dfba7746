#!/usr/bin/env bash
# Installs what is missing, builds Vynd (release) and starts it, offline, with the content
# that ships inside the program. The first run gives build/release its own data folder with
# offline play on and the checkout's content/games as the development folder
# (tools/seed-first-start.sh); later runs keep the settings as the user left them. Arguments
# are passed to the program. Where no desktop runs (neither DISPLAY nor WAYLAND_DISPLAY is
# set), Vynd runs on a private X display with its own D-Bus session and accessibility bus
# (tools/run-vynd.sh), which stop when it ends.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake --preset release
cmake --build --preset release --target vynd
tools/seed-first-start.sh build/release content/games
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec tools/run-vynd.sh build/release/app/vynd "$@"
fi
exec build/release/app/vynd "$@"
