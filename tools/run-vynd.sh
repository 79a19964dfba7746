#!/usr/bin/env bash
# Runs a Vynd program where no desktop runs (no DISPLAY, no WAYLAND_DISPLAY): on a private X
# display (Xvfb on a free display number, 1280x800x24) inside its own D-Bus session, with
# at-spi2-core's accessibility bus enabled, so that screen readers and tests read it over
# AT-SPI. Says where it runs and how to stop it, and stops the display, the session and the
# accessibility bus when the program ends. ./run.sh and the end-to-end tests use it.
# Usage: tools/run-vynd.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
# Each process started here gets its own process group: Ctrl+C reaches this script alone,
# which asks the program to end and then stops the servers, in that order.
set -m

# The screen of the private display.
readonly SCREEN=1280x800x24
# How long the accessibility bus may take to come up, in seconds.
readonly BUS_TIMEOUT_S=10
readonly LAUNCHER=/usr/libexec/at-spi-bus-launcher

[ $# -ge 1 ] || { echo "Usage: $0 PROGRAM [ARGUMENTS...]" >&2; exit 2; }
program=$1
shift

# 1. A private folder (0700) for the sockets of the session and the accessibility bus.
runtime=$(mktemp -d "${TMPDIR:-/tmp}/vynd-desktop.XXXXXX")
pids=()
stop_all() {
  # In reverse order of start; each is awaited, so nothing outlives the script.
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -TERM "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$runtime"
}
trap stop_all EXIT

# Starts a server that writes where it listens on descriptor 3, and sets the variable named
# first to that line (empty when the server ended first).
start_server() {
  local name=$1 fifo="$runtime/ready.fifo" line=""
  shift
  mkfifo "$fifo"
  "$@" 3>"$fifo" &
  pids+=($!)
  read -r line <"$fifo" || true
  rm -f "$fifo"
  printf -v "$name" '%s' "$line"
}

# 2. The X display and the D-Bus session.
start_server display Xvfb -displayfd 3 -screen 0 "$SCREEN" -nolisten tcp
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
start_server bus dbus-daemon --session --nofork --print-address=3 "--address=unix:dir=$runtime"
[ -n "$bus" ] || { echo "dbus-daemon did not start" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$bus
unset WAYLAND_DISPLAY

# 3. The accessibility bus, enabled as a desktop with accessibility on enables it.
XDG_RUNTIME_DIR=$runtime "$LAUNCHER" --launch-immediately &
pids+=($!)
gdbus wait --address "$bus" --timeout "$BUS_TIMEOUT_S" org.a11y.Bus >/dev/null
gdbus call --address "$bus" --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null

# 4. The program, until it ends; a stop request goes to it, and it ends in order.
echo "No desktop runs here: Vynd runs on the private X display $DISPLAY ($SCREEN) in its own D-Bus"
echo "session with the AT-SPI accessibility bus enabled. Screen readers and tests reach it with"
echo "  DISPLAY=$DISPLAY DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
echo "Stop it by quitting Vynd, with Ctrl+C, or with: kill $$"
QT_QPA_PLATFORM=xcb "$program" "$@" &
program_pid=$!
trap 'kill -TERM "$program_pid" 2>/dev/null || true' INT TERM
status=0
# A trapped signal interrupts wait; waiting again collects the program's own end.
while kill -0 "$program_pid" 2>/dev/null; do
  wait "$program_pid" && status=0 || status=$?
done
exit "$status"
