#!/bin/bash
# Instructions executed by one iteration of each side of vynd_bench_chat_panel, counted by
# callgrind: ours inside the panel's pass of 10,000 addTextMessage calls (addPass), the bare
# QTreeWidget's inside its pass of 10,000 items (treePass). The wall-time ratio the benchmark
# prints varies with the machine's load; this one does not (each count is one warm iteration,
# see callgrind_warm.sh).
# Usage: bench/chat_panel_instructions.sh [path to the binary] [callgrind output folder]
# (default: build/release/bench/vynd_bench_chat_panel, where the release preset builds it; with
# an output folder, the 5-repetition profile of each side is kept there for callgrind_annotate).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_chat_panel}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

ours=$(warm 'add_10000_messages/ours' '*addPass*' chat_panel)
anchor=$(warm 'add_10000_messages/qtreewidget' '*treePass*' qtreewidget)
printf '%-20s %14s %14s %8s\n' program ours qtreewidget ratio
awk -v ours="$ours" -v anchor="$anchor" \
  'BEGIN { printf "%-20s %14s %14s %8.2f\n", "add_10000_messages", ours, anchor, ours / anchor }'
