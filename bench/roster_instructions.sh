#!/bin/bash
# Instructions executed by vynd_bench_roster's two sides, counted by callgrind over one
# iteration each: ours inside TXmpp::CheckReply (the timed reading passes; the sign-in's few
# passes are in it too), pugixml's inside its whole pass. The wall-time ratio the benchmark
# prints varies with the machine's load; this one does not.
# Usage: bench/roster_instructions.sh [path to the binary]
# (default: build/release/bench/vynd_bench_roster, where the release preset builds it).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_roster}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

count() {
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$2" --callgrind-out-file="$out/run" "$bench" \
    --benchmark_filter="^$1\$" --benchmark_min_time=0.001 >"$out/log" 2>&1
  sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$out/log"
}

ours=$(count 'roster_2000/ours' 'TXmpp::CheckReply()')
anchor=$(count 'roster_2000/pugixml' '*pugixmlPass*')
awk -v ours="$ours" -v anchor="$anchor" \
  'BEGIN { printf "%-12s %14s %14s %8s\n%-12s %14s %14s %8.2f\n", "program", "ours", "pugixml", "ratio", "roster_2000", ours, anchor, ours / anchor }'
