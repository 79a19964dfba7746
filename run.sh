#!/usr/bin/env bash
# Installs what is missing, builds Vynd (release) and starts it, offline, with the content
# that ships inside the program. The first run gives build/release its own data folder with
# offline play on and the checkout's content/games as the development folder
# (tools/seed-first-start.sh); later runs keep the settings as the user left them. Arguments
# are passed to the program. Where no desktop runs (neither DISPLAY nor WAYLAND_DISPLAY is
# set), Vynd runs on a private X display with a window manager, its own D-Bus session and
# accessibility bus (tools/run-vynd.sh), which stop when it ends. The options of
# tools/run-vynd.sh, given first, start it that way on a desktop too: --screen-reader says a
# screen reader runs, --listen runs Orca there and prints what is said.
set -euo pipefail
cd "$(dirname "$0")"
desktop_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --screen-reader | --listen) desktop_options+=("$1"); shift ;;
    *) break ;;
  esac
done
tools/deps.sh
cmake --preset release
cmake --build --preset release --target vynd
tools/seed-first-start.sh build/release content/games
if [ ${#desktop_options[@]} -gt 0 ] || { [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }; then
  exec tools/run-vynd.sh "${desktop_options[@]}" build/release/app/vynd "$@"
fi
exec build/release/app/vynd "$@"
