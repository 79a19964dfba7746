#!/bin/bash
# Instructions executed by one iteration of each side of vynd_bench_card_table: the default
# card table of eight seats built and turned twice (BM_Layout) and the flexbox engine laying
# out the same tree built directly (BM_Engine), counted inside those functions.
# Usage: bench/card_table_instructions.sh [path to the binary] [callgrind output folder]
# (default: build/release/bench/vynd_bench_card_table; with an output folder, the
# 5-repetition profile of each side is kept there for callgrind_annotate).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_card_table}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

ours=$(warm 'card_table/ours' '*BM_Layout*' ours)
anchor=$(warm 'card_table/flex_engine' '*BM_Engine*' flex_engine)
printf '%-12s %14s %14s %8s\n' per_build ours engine ratio
awk -v ours="$ours" -v anchor="$anchor" \
  'BEGIN { printf "%-12s %14d %14d %8.2f\n", "card_table", ours, anchor, ours / anchor }'
