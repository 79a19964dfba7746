#!/bin/bash
# Instructions executed by each side of vynd_bench_game_lobby: the lobby of 200 candidates
# built (buildTheLobby) and the bare list view filled with the same 200 rows (fillABareList),
# counted inside those functions. The wall-time ratio the benchmark prints varies with the
# machine's load; this one does not. Callgrind needs a build without the address sanitizer.
# Usage: bench/game_lobby_instructions.sh [path to the binary] [callgrind output folder]
# (default: build/release/bench/vynd_bench_game_lobby; with an output folder, the
# 5-repetition profile of each side is kept there for callgrind_annotate).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_game_lobby}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export VYND_BENCH_SMOKE=1

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

ours=$(warm 'build_200/ours' '*buildTheLobby*' ours)
anchor=$(warm 'build_200/bare_list' '*fillABareList*' bare_list)
printf '%-12s %14s %14s %8s\n' per_build lobby bare_list ratio
awk -v ours="$ours" -v anchor="$anchor" \
  'BEGIN { printf "%-12s %14d %14d %8.2f\n", "build", ours, anchor, ours / anchor }'
