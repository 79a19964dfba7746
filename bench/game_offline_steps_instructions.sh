#!/bin/bash
# Instructions executed by the steps of each side of vynd_bench_game_offline_steps: an offline
# nim21 step through the whole stack (offlineStep) and a member's step on the game room control
# alone (controlStep), counted inside those functions, two steps per repetition. The wall-time
# ratio the benchmark prints varies with the machine's load; this one does not.
# Usage: bench/game_offline_steps_instructions.sh [path to the binary] [callgrind output folder]
# (default: build/release/bench/vynd_bench_game_offline_steps; with an output folder, the
# 5-repetition profile of each side is kept there for callgrind_annotate).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_game_offline_steps}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# One iteration (two steps of each side) per repetition.
steps=2

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

# The patterns end at the parenthesis: "offlineSteps" and "controlSteps", the benchmarks that
# call them, would otherwise match too and toggle the collection off again inside them.
ours=$(warm 'offline_steps/ours' '*::offlineStep(*' offline_steps)
anchor=$(warm 'offline_steps/control_steps' '*::controlStep(*' control_steps)
printf '%-12s %14s %14s %8s\n' per_step offline control ratio
awk -v ours="$ours" -v anchor="$anchor" -v steps="$steps" \
  'BEGIN { printf "%-12s %14d %14d %8.2f\n", "step", ours / steps, anchor / steps, ours / anchor }'
