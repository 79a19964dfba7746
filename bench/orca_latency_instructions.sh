#!/bin/bash
# Instructions the program and the Qt anchor windows execute for one Tab of
# vynd_bench_orca_latency, counted by callgrind over each whole process. One run tabs the
# program and the bare window (TabToUtterance), another tabs only the main-window anchor; a
# program's count in the run that tabs it, less its count in the run that leaves it idle, over
# the Tabs, is one Tab: start-up and idling are taken out. Orca, the buses and the speech server
# are not counted. The wall-time ratio the benchmark prints swings with the machine's load; this
# one much less (Orca asks a few questions more or fewer from run to run).
# The programs start about fifty times slower under callgrind: on a loaded machine Orca may not
# read a window within the benchmark's deadline, and the run stops with "Orca never read ...".
# Usage: bench/orca_latency_instructions.sh [path to the benchmark] [callgrind output folder]
# (default: build/release/bench/vynd_bench_orca_latency, where the release preset builds it;
# with an output folder, the profiles are kept there for callgrind_annotate).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_orca_latency}
keep=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The benchmark runs in a process namespace with a /tmp of its own: the profiles go beside it.
out=$(mktemp -d "$(dirname "$(realpath "$bench")")/orca-instructions.XXXXXX")
trap 'rm -rf "$out"' EXIT
# The Tabs of one measured side (OrcaLatencyBench.cpp, outside its smoke run).
tabs=20

# run <name> <benchmark filter>: every program of the run under callgrind, a profile each.
run() {
  VYND_BENCH_ORCA_UNDER="$(command -v valgrind) --tool=callgrind --callgrind-out-file=$out/$1.%p" \
    "$here/tools/private-pids.sh" "$bench" --benchmark_filter="$2" >"$out/$1.log" 2>&1 || {
    grep -v '^==' "$out/$1.log" | tail -5 >&2
    exit 1
  }
  # A filter that matched nothing, or a side skipped, would count idling as Tabs.
  if ! grep -q 'manual_time' "$out/$1.log" || grep -q 'ERROR OCCURRED' "$out/$1.log"; then
    grep -v '^==' "$out/$1.log" | tail -5 >&2
    exit 1
  fi
}

# count <run> <command line pattern>: the instructions of the run's program whose command matches.
count() {
  local file
  file=$(grep -l -E "^cmd: .*$2" "$out/$1".[0-9]* | head -1)
  sed -n 's/^summary: \([0-9]*\)$/\1/p' "$file"
}

run tabbed '^TabToUtterance/(ours|plain_qt)/'
run idle '^TabToUtteranceInFrame/qt_main_window/'
if [[ -n $keep ]]; then
  mkdir -p "$keep"
  cp "$out"/tabbed.[0-9]* "$out"/idle.[0-9]* "$keep"
fi
ours=$((($(count tabbed '/vynd( |$)') - $(count idle '/vynd( |$)')) / tabs))
plain=$((($(count tabbed 'anchor_window$') - $(count idle 'anchor_window$')) / tabs))
frame=$((($(count idle 'anchor_window --frame') - $(count tabbed 'anchor_window --frame')) / tabs))
printf '%-16s %14s %8s\n' 'a Tab' instructions 'ours /'
awk -v ours="$ours" -v plain="$plain" -v frame="$frame" 'BEGIN {
  printf "%-16s %14d\n", "ours", ours
  printf "%-16s %14d %8.2f\n", "plain_qt", plain, ours / plain
  printf "%-16s %14d %8.2f\n", "qt_main_window", frame, ours / frame
}'
