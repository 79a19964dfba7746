#!/usr/bin/env bash
# Runs a command in a process namespace of its own, with its own /proc, and ends whatever it
# leaves running when it ends. The desktop tests start their own Xvfb, D-Bus, speech server and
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
  "$@" &
  command_pid=$!
  status=0
  wait "$command_pid" || status=$?
  exit "$status"
fi

# The ways to a private namespace, in order; the first that starts a trivial command is used.
# --kill-child: when unshare goes (a test's time-out kills it), process 1 and with it every
# process of the namespace goes too.
namespace=(unshare --pid --fork --mount-proc --kill-child)
if ! "${namespace[@]}" true 2>/dev/null; then
  namespace=(unshare --user --map-current-user --pid --fork --mount-proc --kill-child)
  if ! "${namespace[@]}" true 2>/dev/null; then
    echo "private-pids.sh: no private process namespace here (unshare failed);" \
      "$1 sees the desktop's processes, a running screen reader too" >&2
    exec "$@"
  fi
fi
exec "${namespace[@]}" -- "$0" --init "$@"
