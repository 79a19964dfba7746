#!/bin/bash
# Instructions executed by one iteration of each side of vynd_bench_chat_text, counted by
# callgrind: ours inside the delivery of the flush's text (TChatScene::deliver), the QString
# split's inside its pass (splitPass). The wall-time ratio the benchmark prints varies with the
# machine's load; this one does not (each count is one warm iteration, see callgrind_warm.sh).
# Ours is also counted at 250 and 2,000 lines: its instructions a line should not grow with the
# number of lines.
# Usage: bench/chat_text_instructions.sh [path to the binary] [callgrind output folder]
# (default: build/release/bench/vynd_bench_chat_text, where the release preset builds it; with
# an output folder, the 5-repetition profile of each counted run is kept there for
# callgrind_annotate).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_chat_text}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

ours=$(warm 'txt_1000/ours' '*TChatScene::deliver*' txt_1000)
anchor=$(warm 'txt_1000/qstring_split' '*splitPass*' qstring_split)
printf '%-14s %14s %14s %8s\n' program ours qstring_split ratio
awk -v ours="$ours" -v anchor="$anchor" \
  'BEGIN { printf "%-14s %14s %14s %8.2f\n", "txt_1000", ours, anchor, ours / anchor }'
printf '\n%-14s %14s %14s\n' lines ours 'ours a line'
for lines in 250 1000 2000; do
  if [[ $lines == 1000 ]]; then
    n=$ours
  else
    n=$(warm "txt_scaling/$lines" '*TChatScene::deliver*' "txt_$lines")
  fi
  awk -v lines="$lines" -v n="$n" 'BEGIN { printf "%-14s %14s %14.0f\n", lines, n, n / lines }'
done
