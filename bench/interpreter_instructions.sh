#!/bin/bash
# Instructions executed by each program of vynd_bench_interpreter, ours beside Lua's, counted by
# callgrind over one timed call (the wall-time ratios the benchmark prints vary with the
# machine's load; these do not). Usage: bench/interpreter_instructions.sh [path to the binary]
# (default: build/release/bench/vynd_bench_interpreter, where the release preset builds it).
set -euo pipefail

bench=${1:-build/release/bench/vynd_bench_interpreter}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The instructions of one benchmark: collected only inside the call each side times (our
# engine's RunFunction or parse, Lua's pcall or load).
count() {
  valgrind --tool=callgrind --collect-atstart=no \
    --toggle-collect='THtScriptParser::RunFunction(TScriptFunc*, QList<TVariant> const&)' \
    --toggle-collect='*ParseOurs*' --toggle-collect='lua_pcallk' --toggle-collect='luaL_loadbufferx' \
    --callgrind-out-file="$out/run" "$bench" --benchmark_filter="^$1\$" --benchmark_min_time=0.001 \
    >"$out/log" 2>&1
  sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$out/log"
}

printf '%-24s %16s %16s %8s\n' program ours lua ratio
for name in 'fib\(27\)' '10\^7 additions' '10\^6 appends' '10\^6 mod' '10\^6 s\.Length' 'parse 5,000 lines'; do
  ours=$(count "$name/ours")
  lua=$(count "$name/lua")
  awk -v name="${name//\\/}" -v ours="$ours" -v lua="$lua" 'BEGIN { printf "%-24s %16s %16s %8.2f\n", name, ours, lua, ours / lua }'
done
