#!/usr/bin/env bash
# Runs a Vynd program where no desktop runs (no DISPLAY, no WAYLAND_DISPLAY): on a private X
# display (Xvfb on a free display number, 1280x800x24) with a small window manager (matchbox's,
# which gives a new window the keyboard focus as a desktop does), inside its own D-Bus session,
# with at-spi2-core's accessibility bus enabled, so that screen readers and tests read it over
# AT-SPI. Says where it runs, how to take a picture of the display and how to stop it, and stops
# everything it started when the program ends. ./run.sh and the end-to-end tests use it.
#
# Usage: tools/run-vynd.sh [--screen-reader] [--listen] PROGRAM [ARGUMENTS...]
#   --screen-reader  tells the session that a screen reader runs (the accessibility status
#                    ScreenReaderEnabled, beside IsEnabled), as a desktop with one on does
#   --listen         runs Orca on the display, with a stand-in for speech-dispatcher that
#                    writes down what it is told to say, and prints each utterance (Orca's and
#                    Vynd's own) on the terminal as it comes; the display, the window manager,
#                    the buses and Orca are those of tools/testpeers/orca_session.py. Only one
#                    Orca runs per user: this fails while another one runs.
# The program gets the private runtime folder as XDG_RUNTIME_DIR unless one is set already.
set -euo pipefail
# Each process started here gets its own process group: Ctrl+C reaches this script alone,
# which asks the program to end and then stops the servers, in that order.
set -m

here=$(cd "$(dirname "$0")" && pwd)
# The screen of the private display.
readonly SCREEN=1280x800x24
# How long the accessibility bus and the window manager may take to come up, in seconds.
readonly BUS_TIMEOUT_S=10
readonly LAUNCHER=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3
[ -x "$python" ] || python=python3

screen_reader=no
listen=no
while [ $# -gt 0 ]; do
  case "$1" in
    --screen-reader) screen_reader=yes ;;
    --listen) listen=yes ;;
    --) shift; break ;;
    -*) echo "$0: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
[ $# -ge 1 ] || { echo "Usage: $0 [--screen-reader] [--listen] PROGRAM [ARGUMENTS...]" >&2; exit 2; }
program=$1
shift

# 1. A private folder (0700) for the sockets of the session and the accessibility bus, and the
# log of the servers (what they print would bury the program's own words on the terminal).
runtime=$(mktemp -d "${TMPDIR:-/tmp}/vynd-desktop.XXXXXX")
servers_log="$runtime/servers.log"
# Says that a server did not start, with what the servers printed, and ends.
fail() {
  echo "$1; the servers said:" >&2
  cat "$servers_log" >&2 2>/dev/null || true
  exit 1
}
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
  "$@" 3>"$fifo" >>"$servers_log" 2>&1 &
  pids+=($!)
  read -r line <"$fifo" || true
  rm -f "$fifo"
  printf -v "$name" '%s' "$line"
}

if [ "$listen" = yes ]; then
  # 2. The whole listening desktop: display, window manager, D-Bus, accessibility bus (a screen
  # reader said to run), the speech stand-in and Orca, ready once Orca has said its first words.
  transcript="$runtime/listen/heard.txt"
  start_server session "$python" "$here/testpeers/orca_session.py" --folder "$runtime/listen" \
    --transcript "$transcript" --ready-fd 3
  [ -n "$session" ] || fail "The listening desktop did not start"
  IFS=$'\t' read -ra pairs <<<"$session"
  for pair in "${pairs[@]}"; do
    case "${pair%%=*}" in
      DISPLAY | DBUS_SESSION_BUS_ADDRESS | SPEECHD_ADDRESS) export "$pair" ;;
    esac
  done
else
  # 2. The X display, its window manager (ready once it has named itself on the root window)
  # and the D-Bus session.
  start_server display Xvfb -displayfd 3 -screen 0 "$SCREEN" -nolisten tcp
  [ -n "$display" ] || fail "Xvfb did not start"
  export DISPLAY=":$display"
  # On a busy machine a client may find no display for a moment after Xvfb named it: the window
  # manager, which gives up at once, starts once the display answers, and again should it end.
  for ((i = 0; i < BUS_TIMEOUT_S * 10; i++)); do
    xprop -root -len 0 >/dev/null 2>&1 && break
    sleep 0.1
  done
  wm=
  for ((i = 0; i < BUS_TIMEOUT_S * 10; i++)); do
    if [ -z "$wm" ] || ! kill -0 "$wm" 2>/dev/null; then
      matchbox-window-manager -use_titlebar no -use_cursor no >>"$servers_log" 2>&1 &
      wm=$!
      pids+=("$wm")
    fi
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  start_server bus dbus-daemon --session --nofork --print-address=3 "--address=unix:dir=$runtime"
  [ -n "$bus" ] || fail "dbus-daemon did not start"
  export DBUS_SESSION_BUS_ADDRESS=$bus

  # 3. The accessibility bus, enabled as a desktop with accessibility on enables it.
  XDG_RUNTIME_DIR=$runtime "$LAUNCHER" --launch-immediately >>"$servers_log" 2>&1 &
  pids+=($!)
  gdbus wait --address "$bus" --timeout "$BUS_TIMEOUT_S" org.a11y.Bus >/dev/null ||
    fail "The accessibility bus did not start"
  statuses=(IsEnabled)
  [ "$screen_reader" = yes ] && statuses+=(ScreenReaderEnabled)
  for status in "${statuses[@]}"; do
    gdbus call --address "$bus" --dest org.a11y.Bus --object-path /org/a11y/bus \
      --method org.freedesktop.DBus.Properties.Set org.a11y.Status "$status" '<true>' >/dev/null
  done
fi
unset WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$runtime}

# 4. The program, until it ends; a stop request goes to it, and it ends in order.
echo "No desktop runs here: Vynd runs on the private X display $DISPLAY ($SCREEN) in its own D-Bus"
echo "session with the AT-SPI accessibility bus enabled. Screen readers and tests reach it with"
echo "  DISPLAY=$DISPLAY DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
echo "To see it, save a picture of the display with"
echo "  DISPLAY=$DISPLAY $here/screenshot.py vynd.png"
echo "Stop it by quitting Vynd, with Ctrl+C, or with: kill $$"
if [ "$listen" = yes ]; then
  echo "What Orca and Vynd say:"
  tail -n +1 -f "$transcript" &
  pids+=($!)
fi
QT_QPA_PLATFORM=xcb "$program" "$@" &
program_pid=$!
trap 'kill -TERM "$program_pid" 2>/dev/null || true' INT TERM
status=0
# A trapped signal interrupts wait; waiting again collects the program's own end.
while kill -0 "$program_pid" 2>/dev/null; do
  wait "$program_pid" && status=0 || status=$?
done
exit "$status"
