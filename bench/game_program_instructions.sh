#!/bin/bash
# Instructions executed by one iteration of each side of vynd_bench_game_program: nim21's
# program assembled from its fragments and compiled, and the same program compiled with its
# units pre-glued, both counted inside compileOnce(). The wall-time ratio the benchmark prints
# varies with the machine's load; this one does not.
# Usage: bench/game_program_instructions.sh [path to the binary] [callgrind output folder]
# (default: build/release/bench/vynd_bench_game_program; with an output folder, the
# 5-repetition profile of each side is kept there for callgrind_annotate).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_game_program}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

ours=$(warm 'nim21_compile/ours' '*compileOnce*' ours)
anchor=$(warm 'nim21_compile/glued' '*compileOnce*' glued)
printf '%-14s %14s %14s %8s\n' program assembled glued ratio
awk -v ours="$ours" -v anchor="$anchor" 'BEGIN { printf "%-14s %14s %14s %8.2f\n", "nim21_compile", ours, anchor, ours / anchor }'
