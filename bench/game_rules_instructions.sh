#!/bin/bash
# Instructions executed by one iteration of each side of vynd_bench_game_rules: the member's
# step under the change rules and the same step in apply mode 2, both counted inside memberStep().
# The wall-time ratio the benchmark prints varies with the machine's load; this one does not.
# Usage: bench/game_rules_instructions.sh [path to the binary] [callgrind output folder]
# (default: build/release/bench/vynd_bench_game_rules; with an output folder, the
# 5-repetition profile of each side is kept there for callgrind_annotate).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_game_rules}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

ours=$(warm 'member_step/ours' '*memberStep*' ours)
anchor=$(warm 'member_step/apply_mode_2' '*memberStep*' apply_mode_2)
printf '%-12s %14s %14s %8s\n' program rules apply_mode_2 ratio
awk -v ours="$ours" -v anchor="$anchor" 'BEGIN { printf "%-12s %14s %14s %8.2f\n", "member_step", ours, anchor, ours / anchor }'
