#!/bin/bash
# Instructions executed by a deal on each side of vynd_bench_card_deal: 52 real cards dealt into
# four card panels on the virtual clock (dealRound) and 52 QVariantAnimation widgets in real time
# (qtDealRound), counted inside those functions. Ours is the same under callgrind as outside
# it; the anchor runs in real time, so under callgrind's slowdown it draws fewer frames than on
# its own (the benchmark's "frames" counter shows how many): its count is a lower bound.
# Usage: bench/card_deal_instructions.sh [path to the binary] [callgrind output folder]
# (default: build/release/bench/vynd_bench_card_deal; with an output folder, the 5-repetition
# profile of each side is kept there for callgrind_annotate).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_card_deal}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Deals per repetition (the benchmark's fixed iterations).
deals=5

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

ours=$(warm 'deal_52_cards/ours/iterations:5' '*dealRound*' ours)
anchor=$(warm 'deal_52_cards/qt_variant_animation/iterations:5' '*qtDealRound*' qt_variant_animation)
printf '%-12s %14s %14s %8s\n' per_deal ours qt ratio
awk -v ours="$ours" -v anchor="$anchor" -v deals="$deals" \
  'BEGIN { printf "%-12s %14d %14d %8.2f\n", "deal", ours / deals, anchor / deals, ours / anchor }'
# The anchor's row under callgrind, with its frames per deal.
grep -h 'qt_variant_animation/iterations:5 ' "$out/log" | tail -1 || true
