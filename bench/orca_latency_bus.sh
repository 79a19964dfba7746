#!/bin/bash
# Where the time of one key of vynd_bench_orca_latency goes, told apart: every message on the
# private desktop's accessibility bus (dbus-monitor, from the program's start) and the time of
# each utterance at the speech server (fake_ssip.py's VYND_SPEECH_TIMES), read by
# bench/orca_latency_bus.py into, for each window's keys: the key's way through the registry
# and Orca's key handling before the window gets it, the window's first event, the questions
# Orca puts to the window before its first utterance and in all, their summed round trips, and
# the key to the first utterance. Wall times swing with the machine's load; the question counts
# much less.
# Usage: bench/orca_latency_bus.sh [path to the benchmark] [benchmark filter] [output folder]
# (default: build/release/bench/vynd_bench_orca_latency, every pair, a temporary folder; with an
# output folder the bus log, the timed utterances and the benchmark's output are kept there).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Run by the benchmark in place of each program (VYND_BENCH_ORCA_UNDER): the program itself, and
# beside the program under measure the bus monitor, on the bus the session's D-Bus names.
if [[ ${1:-} == --under ]]; then
  shift
  if [[ $1 != */vynd ]]; then
    exec "$@"
  fi
  address=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress | sed -E "s/^\('(.*)',\)$/\1/")
  dbus-monitor --address "$address" --profile >"$VYND_BUS_LOG" 2>&1 &
  monitor=$!
  "$@" &
  program=$!
  trap 'kill -TERM $program; wait $program; kill $monitor; exit 0' TERM
  wait $program
  kill $monitor
  exit 0
fi

bench=$(realpath "${1:-build/release/bench/vynd_bench_orca_latency}")
filter=${2:-.}
out=${3:-}
if [[ -z $out ]]; then
  # Beside the benchmark: it runs in a process namespace with a /tmp of its own.
  out=$(mktemp -d "$(dirname "$bench")/orca-bus.XXXXXX")
  trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"
rm -f "$out/bus.txt" "$out/said.txt"
VYND_BUS_LOG="$out/bus.txt" VYND_SPEECH_TIMES="$out/said.txt" \
  VYND_BENCH_ORCA_UNDER="$here/bench/orca_latency_bus.sh --under" \
  "$here/tools/private-pids.sh" "$bench" --benchmark_filter="$filter" >"$out/bench.txt" 2>&1 || {
  tail -5 "$out/bench.txt" >&2
  exit 1
}
python3 "$here/bench/orca_latency_bus.py" "$out/bus.txt" "$out/said.txt"
