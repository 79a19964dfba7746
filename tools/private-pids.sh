#!/usr/bin/env bash
# Runs a command in a process namespace of its own, with its own /proc, /tmp, /var/lib/xkb and
# network (loopback only), and ends whatever it leaves running when it ends. The desktop tests start their own Xvfb, D-Bus, speech server and
# Orca; in here they see none of the user's processes: Orca refuses to start beside another
# Orca of the same user (it looks for one with pgrep), and the program takes a process of the
# user named orca for a running screen reader. So the tests pass while the user's own screen
# reader runs, and no two tests' sessions see each other.
#
# As root (or with CAP_SYS_ADMIN) the namespace is made directly; otherwise inside a user
# namespace that maps the caller's own ids. Where neither is allowed, the command runs as it
# is, after a warning: it then sees the desktop's processes.
#
# Usage: tools/private-pids.sh <command> [arguments...]; the exit status is the command's.
set -euo pipefail

if [ "${1:-}" = --init ]; then
  # Process 1 of the namespace: it runs the command and reaps every process that ends in here
  # (bash waits for any child, also those whose parents ended before them), so that an Orca
  # that died stays no zombie for the next Orca's look-up to find.
  shift
  # An empty folder of the namespace's own over a shared one, or a warning of what may meet.
  own_folder() {
    if ! mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$1" 2>/dev/null; then
      echo "private-pids.sh: no $1 of its own (mount failed); X servers here may meet others' $2" >&2
    fi
  }
  # A /tmp and a network of their own as well: an X server keeps its lock file in /tmp
  # (/tmp/.X<n>-lock) and takes a lock whose process it cannot see for a stale one, and it
  # listens on an abstract socket that every namespace sharing the network reaches; so X
  # servers started -displayfd in two namespaces took the same display, and clients met the
  # other namespace's server. Loopback is brought up: the tests' own servers listen there.
  own_folder /tmp displays
  # The keymap an X server compiles at its start goes to /var/lib/xkb/server-<display>.xkm,
  # which it reads and removes: with a /tmp of its own every namespace's server takes display
  # 0, so two servers starting together in two namespaces wrote and removed each other's
  # keymap ("Failed to activate virtual core keyboard"). That folder is the namespace's own too.
  if [ -d /var/lib/xkb ]; then
    own_folder /var/lib/xkb keymaps
  fi
  ip link set lo up 2>/dev/null || true
  "$@" &
  command_pid=$!
  status=0
  wait "$command_pid" || status=$?
  exit "$status"
fi

# The ways to a private namespace, in order; the first that starts a trivial command is used.
# --kill-child: when unshare goes (a test's time-out kills it), process 1 and with it every
# process of the namespace goes too.
namespace=(unshare --pid --net --fork --mount-proc --kill-child)
if ! "${namespace[@]}" true 2>/dev/null; then
  namespace=(unshare --user --map-current-user --pid --net --fork --mount-proc --kill-child)
  if ! "${namespace[@]}" true 2>/dev/null; then
    echo "private-pids.sh: no private process namespace here (unshare failed);" \
      "$1 sees the desktop's processes, a running screen reader too" >&2
    exec "$@"
  fi
fi
exec "${namespace[@]}" -- "$0" --init "$@"
