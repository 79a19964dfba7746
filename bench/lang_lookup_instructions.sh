#!/bin/bash
# Instructions executed by one iteration (10^5 look-ups) of each side of
# vynd_bench_lang_lookup, counted by callgrind: ours inside its pass (lookupOurs), the bare
# QHash's inside its own (lookupBareHash). The wall-time ratio the benchmark prints varies with
# the machine's load; this one does not (each count is one warm iteration, see
# callgrind_warm.sh).
# Usage: bench/lang_lookup_instructions.sh [path to the binary] [callgrind output folder]
# (default: build/release/bench/vynd_bench_lang_lookup, where the release preset builds it;
# with an output folder, the 5-repetition profile of each side is kept there for
# callgrind_annotate).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_lang_lookup}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

ours=$(warm 'lookup_1e5/ours' '*lookupOurs*' ours)
anchor=$(warm 'lookup_1e5/qhash' '*lookupBareHash*' qhash)
printf '%-12s %14s %14s %8s %14s\n' program ours qhash ratio 'ours a lookup'
awk -v ours="$ours" -v anchor="$anchor" \
  'BEGIN { printf "%-12s %14s %14s %8.2f %14.0f\n", "lookup_1e5", ours, anchor, ours / anchor, ours / 1e5 }'
