#!/bin/bash
# Instructions of one iteration of each side of the layout and codec benchmarks, ours beside
# the anchor, counted by callgrind (the wall-time ratios these benchmarks print vary with the
# machine's load; these do not): vynd_bench_flex (cold pass, per node), vynd_bench_container_realign,
# vynd_bench_codecs (inflate), vynd_bench_package_cache and vynd_bench_user_record.
#
# A side's function may also build what its loop uses (a screen, a tree of widgets), and Google
# Benchmark calls it once per trial run, each with more iterations, until the minimum time is
# reached. So each side is counted twice, and its trial runs read from the library's log: over
# one run of one iteration (T1 = S + X) and over several runs of C calls and I iterations in
# all (T2 = C S + I X), which gives one iteration of its loop alone, X = (T2 - C T1) / (I - C).
# The codec and record sides, whose one iteration outlasts any minimum time under callgrind,
# are counted over one repetition and over five of one iteration each instead; they build
# nothing (their data is made before the run), and the difference over four leaves out the
# first use of anything.
# Usage: bench/layout_codecs_instructions.sh [folder of the binaries]
# (default: build/release/bench, where the release preset builds them).
set -euo pipefail

dir=${1:-build/release/bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# run <binary> <benchmark> <function> <benchmark options...>: "<instructions> <calls>
# <iterations>", the calls of the function and their iterations in all, from the library's log.
run() {
  local binary=$1 name=$2 function=$3
  shift 3
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$function" --callgrind-out-file="$out/run" \
    "$dir/$binary" --benchmark_filter="^$name\$" --v=2 "$@" >"$out/log" 2>&1
  local instructions
  instructions=$(sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$out/log")
  echo "$instructions $(awk '/LOG\(2\): Running .* for [0-9]+$/ { calls++; iterations += $NF } END { print calls, iterations }' "$out/log")"
}

# perIteration <binary> <benchmark> <function> <trials|repetitions>: instructions of one
# iteration of the loop.
perIteration() {
  local one many
  one=$(run "$1" "$2" "$3" --benchmark_min_time=0)
  if [[ $4 == trials ]]; then
    many=$(run "$1" "$2" "$3" --benchmark_min_time=0.5)
  else
    many=$(run "$1" "$2" "$3" --benchmark_min_time=0 --benchmark_repetitions=5)
  fi
  awk -v one="$one" -v many="$many" -v mode="$4" 'BEGIN {
    split(one, a, " "); split(many, b, " ")
    if (a[2] != 1 || a[3] != 1 || (mode == "trials" ? b[3] <= b[2] : b[2] != 5 || b[3] != 5)) {
      print "unexpected runs: " one " / " many > "/dev/stderr"; exit 1
    }
    if (mode == "trials") printf "%.0f\n", (b[1] - b[2] * a[1]) / (b[3] - b[2])
    else printf "%.0f\n", (b[1] - a[1]) / 4 }'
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
row realign_full vynd_bench_container_realign trials \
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
flex=$(run vynd_bench_flex 'BM_FlexCold/manual_time' 'TFlexAlgorithm::CalculateLayout*' --benchmark_min_time=0 \
  --benchmark_out="$out/json" --benchmark_out_format=json)
nodes=$(sed -n 's/^ *"nodes": \([0-9.e+]*\),*$/\1/p' "$out/json" | head -n 1)
awk -v flex="$flex" -v nodes="$nodes" \
  'BEGIN { split(flex, f, " "); printf "%-20s %14.0f %14s\n", "flex_cold_per_node", f[1] / f[3] / nodes, "-" }'
