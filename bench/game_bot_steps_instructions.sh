#!/bin/bash
# Instructions executed by the steps of each side of vynd_bench_game_bot_steps: the bot steps
# (botStep) and the members' steps (memberStep) of nim21, counted inside those functions over the
# smoke run's steps per repetition. The wall-time ratio the benchmark prints varies with the
# machine's load; this one does not.
# Usage: bench/game_bot_steps_instructions.sh [path to the binary] [callgrind output folder]
# (default: build/release/bench/vynd_bench_game_bot_steps; with an output folder, the
# 5-repetition profile of each side is kept there for callgrind_annotate).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_game_bot_steps}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The smoke run's steps per repetition (kSmokeSteps), so that callgrind finishes in minutes.
export VYND_BENCH_SMOKE=1
steps=20

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

ours=$(warm 'bot_step/ours/iterations:20' '*botStep*' ours)
anchor=$(warm 'bot_step/member_step/iterations:20' '*memberStep*' member_step)
printf '%-12s %14s %14s %8s\n' per_step bot member ratio
awk -v ours="$ours" -v anchor="$anchor" -v steps="$steps" \
  'BEGIN { printf "%-12s %14d %14d %8.2f\n", "step", ours / steps, anchor / steps, ours / anchor }'
