#!/bin/bash
# Instructions executed by one iteration of each side of vynd_bench_room_dev_synch's pairs,
# counted by callgrind: ours inside the development room's move (TDevRoom::move), RapidJSON's
# inside its pass (rapidjsonPass). The wall-time ratio the benchmark prints varies with the machine's load;
# this one does not. The first iteration of a side does work once (first uses of texts and
# scripts), so each side runs one iteration in 1 and in 5 repetitions and the difference, over
# 4, is the count of one warm iteration.
# Usage: bench/room_dev_synch_instructions.sh [path to the binary] [callgrind output folder]
# (default: build/release/bench/vynd_bench_room_dev_synch, where the release preset builds it;
# with an output folder, the 5-repetition profile of each side is kept there for
# callgrind_annotate).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_room_dev_synch}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# count <benchmark> <function> <repetitions>
count() {
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$2" --callgrind-out-file="$out/run-$3" "$bench" \
    --benchmark_filter="^$1\$" --benchmark_min_time=0 --benchmark_repetitions="$3" >"$out/log" 2>&1
  sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$out/log"
}

# warm <benchmark> <function> <name>: one warm iteration's instructions.
warm() {
  local once five
  once=$(count "$1" "$2" 1)
  five=$(count "$1" "$2" 5)
  if [[ -n $keep ]]; then
    mkdir -p "$keep"
    cp "$out/run-5" "$keep/callgrind.$3"
  fi
  echo $(((five - once) / 4))
}

anchor=$(warm 'dev_synch/rapidjson' '*rapidjsonPass*' rapidjson)
printf '%-18s %14s %14s %8s\n' program ours rapidjson ratio
for name in dev_synch dev_synch_synchd; do
  ours=$(warm "$name/ours" '*TDevRoom::move*' "$name")
  awk -v name="$name" -v ours="$ours" -v anchor="$anchor" \
    'BEGIN { printf "%-18s %14s %14s %8.2f\n", name, ours, anchor, ours / anchor }'
done
