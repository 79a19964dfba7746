#!/bin/bash
# Instructions executed by one iteration of each side of vynd_bench_game_synch, counted by
# callgrind: ours inside the client's synchronisation of one nim21 step (synchStep), the anchor
# inside Unserialize of the same configuration text (unserializeStep). The wall-time ratio the
# benchmark prints varies with the machine's load; this one does not.
# Usage: bench/game_synch_instructions.sh [path to the binary] [callgrind output folder]
# (default: build/release/bench/vynd_bench_game_synch, where the release preset builds it;
# with an output folder, the 5-repetition profile of each side is kept there for
# callgrind_annotate).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_game_synch}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

ours=$(warm 'game_synch/ours' '*synchStep*' synch)
anchor=$(warm 'game_synch/unserialize' '*unserializeStep*' unserialize)
printf '%-12s %14s %14s %8s\n' program synch unserialize ratio
awk -v ours="$ours" -v anchor="$anchor" 'BEGIN { printf "%-12s %14s %14s %8.2f\n", "game_synch", ours, anchor, ours / anchor }'
