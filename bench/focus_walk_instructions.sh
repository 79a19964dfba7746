#!/bin/bash
# Instructions executed per key press on each side of a keyboard-walk benchmark on the Qt
# backend (bench/QtFocusWalk.h): ours and the plain-widget anchor, counted inside the batch of
# 1,000 presses (pressBatch), one warm batch each.
# Usage: bench/focus_walk_instructions.sh <path to the binary> <pair> [callgrind output folder]
# e.g. bench/focus_walk_instructions.sh build/release/bench/vynd_bench_board_navigation walk_10x8_board
# (with an output folder, the 5-repetition profile of each side is kept there for
# callgrind_annotate).
set -euo pipefail

bench=$1
pair=$2
keep=${3:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Presses per batch (the benchmark's own count outside the smoke run).
presses=1000

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

ours=$(warm "$pair/ours" '*pressBatch(*' ours)
anchor=$(warm "$pair/qt_widgets" '*pressBatch(*' qt_widgets)
if ((ours <= 0 || anchor <= 0)); then
  echo "a side counted nothing (ours $ours, anchor $anchor): was the filter or the function renamed?" >&2
  exit 1
fi
printf '%-12s %14s %14s %8s\n' per_press ours qt ratio
awk -v ours="$ours" -v anchor="$anchor" -v n="$presses" \
  'BEGIN { printf "%-12s %14d %14d %8.2f\n", "press", ours / n, anchor / n, ours / anchor }'
