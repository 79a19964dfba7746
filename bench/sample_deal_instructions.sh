#!/bin/bash
# Instructions executed by a deal on each side of vynd_bench_sample_deal: the sample card game's
# deal with its flights on the virtual clock (sampleDealRound) and 28 QVariantAnimation widgets in
# real time (qtDealRound), counted inside those functions. The anchor runs in real time, so under
# callgrind's slowdown it draws fewer frames than on its own (its "frames" counter shows how
# many): its count is a lower bound.
# Usage: bench/sample_deal_instructions.sh [path to the binary] [callgrind output folder]
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_sample_deal}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Deals per repetition (the benchmark's fixed iterations).
deals=5
# The sounds render through loopback devices only.
export ALSOFT_DRIVERS=null

# shellcheck source=bench/callgrind_warm.sh
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_warm.sh"

ours=$(warm 'sample_deal/ours/iterations:5' '*sampleDealRound(*' ours)
anchor=$(warm 'sample_deal/qt_variant_animation/iterations:5' '*qtDealRound*' qt_variant_animation)
printf '%-12s %14s %14s %8s\n' per_deal ours qt ratio
awk -v ours="$ours" -v anchor="$anchor" -v deals="$deals" \
  'BEGIN { printf "%-12s %14d %14d %8.2f\n", "deal", ours / deals, anchor / deals, ours / anchor }'
grep -h 'qt_variant_animation/iterations:5 ' "$out/log" | tail -1 || true
