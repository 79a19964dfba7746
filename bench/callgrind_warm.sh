# shellcheck shell=bash disable=SC2154
# Shared by the benchmarks' instruction-count scripts (sourced, not run): callgrind counts of
# the instructions a benchmark executes inside one function. The caller sets bench (the
# binary), out (a scratch folder) and keep (a folder for the kept profiles, or empty).

# count <benchmark> <function> <repetitions>
count() {
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$2" --callgrind-out-file="$out/run-$3" "$bench" \
    --benchmark_filter="^$1\$" --benchmark_min_time=0 --benchmark_repetitions="$3" >"$out/log" 2>&1
  sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$out/log"
}

# warm <benchmark> <function> <name>: one warm iteration's instructions. The first iteration
# of a side does work once (first uses of texts and scripts), so the side runs one iteration
# in 1 and in 5 repetitions and the difference, over 4, is the count of one warm iteration;
# with keep set, the 5-repetition profile is kept there as callgrind.<name>.
warm() {
  local once five
  once=$(count "$1" "$2" 1)
  five=$(count "$1" "$2" 5)
  if [[ -n $keep ]]; then
    mkdir -p "$keep"
    cp "$out/run-5" "$keep/callgrind.$3"
  fi
  echo $(((five - once) / 4))
}
