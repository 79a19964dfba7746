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

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

anchor=$(warm 'dev_synch/rapidjson' '*rapidjsonPass*' rapidjson)
printf '%-18s %14s %14s %8s\n' program ours rapidjson ratio
for name in dev_synch dev_synch_synchd; do
  ours=$(warm "$name/ours" '*TDevRoom::move*' "$name")
  awk -v name="$name" -v ours="$ours" -v anchor="$anchor" \
    'BEGIN { printf "%-18s %14s %14s %8.2f\n", name, ours, anchor, ours / anchor }'
done
