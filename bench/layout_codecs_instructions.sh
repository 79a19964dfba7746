#!/bin/bash
# Instructions of one iteration of each side of the layout and codec benchmarks, ours beside
# the anchor, counted by callgrind (the wall-time ratios these benchmarks print vary with the
# machine's load; these do not): vynd_bench_flex (cold pass, per node), vynd_bench_container_realign,
# vynd_bench_codecs (inflate), vynd_bench_package_cache and vynd_bench_user_record.
#
# The realign sides' functions also build what their loop uses (a screen, a tree of widgets),
# so each is counted over one iteration and over several, and the difference divided by the
# extra iterations is the cost of one iteration of its loop alone. The codec and record sides
# build nothing (their data is made before the run): one iteration is counted over one
# repetition and over five, the difference divided by four, which leaves out the first use of
# anything.
# Usage: bench/layout_codecs_instructions.sh [folder of the binaries]
# (default: build/release/bench, where the release preset builds them).
set -euo pipefail

dir=${1:-build/release/bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# run <binary> <benchmark> <function> <benchmark options...>: "<instructions> <iterations>",
# the iterations of the first repetition (each repetition of a zero minimum time runs one).
run() {
  local binary=$1 name=$2 function=$3
  shift 3
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$function" --callgrind-out-file="$out/run" \
    "$dir/$binary" --benchmark_filter="^$name\$" --benchmark_out="$out/json" --benchmark_out_format=json "$@" \
    >"$out/log" 2>&1
  local instructions iterations
  instructions=$(sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$out/log")
  iterations=$(sed -n 's/^ *"iterations": \([0-9]*\),$/\1/p' "$out/json" | head -n 1)
  echo "$instructions $iterations"
}

# perIteration <binary> <benchmark> <function> <iterations|repetitions>: instructions of one
# iteration of the loop.
perIteration() {
  local one many
  if [[ $4 == iterations ]]; then
    one=$(run "$1" "$2" "$3" --benchmark_min_time=0)
    many=$(run "$1" "$2" "$3" --benchmark_min_time=0.5)
  else
    one="$(run "$1" "$2" "$3" --benchmark_min_time=0 --benchmark_repetitions=1 | cut -d' ' -f1) 1"
    many="$(run "$1" "$2" "$3" --benchmark_min_time=0 --benchmark_repetitions=5 | cut -d' ' -f1) 5"
  fi
  awk -v one="$one" -v many="$many" 'BEGIN {
    split(one, a, " "); split(many, b, " ")
    if (b[2] <= a[2]) { print "too few iterations" > "/dev/stderr"; exit 1 }
    printf "%.0f\n", (b[1] - a[1]) / (b[2] - a[2]) }'
}

# row <name> <binary> <mode> <ours benchmark> <ours function> <anchor benchmark> <anchor function>
row() {
  local ours anchor
  ours=$(perIteration "$2" "$4" "$5" "$3")
  anchor=$(perIteration "$2" "$6" "$7" "$3")
  awk -v name="$1" -v ours="$ours" -v anchor="$anchor" \
    'BEGIN { printf "%-20s %14s %14s %8.2f\n", name, ours, anchor, ours / anchor }'
}

printf '%-20s %14s %14s %8s\n' pair ours anchor ratio
row realign_full vynd_bench_container_realign iterations \
  'realign_full/ours' '*realignFull(*' 'realign_full/qt_geometry' '*plainWidgets(*'
row zlib_inflate vynd_bench_codecs repetitions \
  'zlib_inflate/ours' '*oursInflate(*' 'zlib_inflate/uncompress' '*anchorInflate(*'
row package_reply vynd_bench_package_cache repetitions \
  'package_reply/ours' '*oursReply(*' 'package_reply/openssl\+zlib\+split' '*anchorReply(*'
row unserialize vynd_bench_user_record repetitions \
  'unserialize/ours' '*oursUnserialize(*' 'unserialize/EVP_DecodeBlock' '*anchorDecode(*'

# The flex benchmark has no anchor run beside it (Yoga's figures are fixed values): the cold
# pass's instructions per node, counted inside the layout call alone (the tree is built
# outside it, so one iteration is the whole count).
flex=$(run vynd_bench_flex 'BM_FlexCold/manual_time' 'TFlexAlgorithm::CalculateLayout*' --benchmark_min_time=0)
nodes=$(sed -n 's/^ *"nodes": \([0-9.e+]*\),*$/\1/p' "$out/json" | head -n 1)
awk -v flex="$flex" -v nodes="$nodes" \
  'BEGIN { split(flex, f, " "); printf "%-20s %14.0f %14s\n", "flex_cold_per_node", f[1] / f[2] / nodes, "-" }'
