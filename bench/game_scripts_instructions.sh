#!/bin/bash
# Instructions executed by one iteration of each side of vynd_bench_game_scripts: a script's
# 10^6 reads of a player's parameter by name and the same loop reading the property ID, both
# counted inside readLoop(). The wall-time ratio the benchmark prints varies with the machine's
# load; this one does not.
# Usage: bench/game_scripts_instructions.sh [path to the binary] [callgrind output folder]
# (default: build/release/bench/vynd_bench_game_scripts; with an output folder, the
# 5-repetition profile of each side is kept there for callgrind_annotate).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_game_scripts}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

ours=$(warm 'player_param/ours' '*readLoop*' ours)
anchor=$(warm 'player_param/property_id' '*readLoop*' property_id)
printf '%-14s %14s %14s %8s\n' program by_name property_id ratio
awk -v ours="$ours" -v anchor="$anchor" 'BEGIN { printf "%-14s %14s %14s %8.2f\n", "player_param", ours, anchor, ours / anchor }'
