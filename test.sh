#!/usr/bin/env bash
# Installs what is missing, checks the sources, builds Vynd with its tests, benchmarks and fuzz
# targets (warnings are errors), and runs every test: unit, script, net, gui and end-to-end
# tests, the fuzz targets over their seed corpora and a short smoke run of each benchmark.
# Then it builds what ships (the optimised build, warnings as errors) and runs the unit and
# network tests under the thread sanitizer.
# VYND_TEST_PRESET chooses the main build (default: asan, the address and undefined-behaviour
# sanitizers). Tests labelled `slow` (deep counts, long soaks) run only with VYND_SLOW=1.
# VYND_QUICK=1 runs the main build's tests only (no release build, no thread sanitizer).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
jobs=$(nproc)

# 1. The sources keep the house format (.clang-format) and the layer order of the libraries.
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
tools/check_layers.py

# 2. The main build and every test. The sanitizer presets keep line tables only (-g1): their
#    reports still name each frame's function, file and line, and the build is a fraction of
#    the size and links faster; the debug preset keeps full debug information for a debugger.
preset=${VYND_TEST_PRESET:-asan}
cmake --preset "$preset" -DVYND_WERROR=ON
cmake --build --preset "$preset"
# The tokenizer's and the parser's programs link none of the io and web libraries' outside
# libraries.
tools/check_links.sh "build/$preset"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exclude=(-LE slow)
[ "${VYND_SLOW:-0}" = 1 ] && exclude=()

# 3. What ships: the optimised build, warnings as errors (the program, its tools, benchmarks
#    and fuzz targets; the tests ran above). Its own folder, so that build/release keeps the
#    tests for whoever runs them by hand.
# 4. Data races: the unit and network tests under the thread sanitizer (benchmarks not built).
#    Only the programs those tests run are built.
# Both builds run while the main build's tests do, at the lowest priority, and start no new
# compiler while the load is above the number of processors: most of those tests wait on
# windows, servers and the screen reader, and the builds take only the time they leave, then
# all processors once the tests end. Their output goes to build/later-builds.log, shown when
# they end.
later_builds() {
  cmake --preset release -B build/release-shipped -DVYND_WERROR=ON -DVYND_TESTS=OFF
  cmake --build build/release-shipped -j "$jobs" -- -l "$jobs"
  cmake --preset tsan -DVYND_WERROR=ON -DVYND_BENCH=OFF
  local targets
  mapfile -t targets < <(ctest --preset tsan -N "${tsan_labels[@]}" |
    sed -nE 's/^ *Test +#[0-9]+: ([A-Za-z0-9_]+).*/\1/p' | sed -E 's/_corpus$//' | sort -u)
  cmake --build --preset tsan -j "$jobs" --target "${targets[@]}" -- -l "$jobs"
}
tsan_labels=(-L '^(unit|net)$' -LE slow)
later_pid=
if [ "${VYND_QUICK:-0}" != 1 ]; then
  mkdir -p build
  # A session of its own, so that a failure of the tests stops the whole build with them.
  export -f later_builds
  export jobs
  setsid nice -n 19 bash -c "set -euo pipefail; tsan_labels=(${tsan_labels[*]@Q}); later_builds" \
    >build/later-builds.log 2>&1 &
  later_pid=$!
  trap '[ -n "$later_pid" ] && kill -- -"$later_pid" 2>/dev/null || true' EXIT
fi

ctest --preset "$preset" --parallel "$jobs" --no-tests=error "${exclude[@]}"
[ "${VYND_QUICK:-0}" = 1 ] && exit 0

later_status=0
wait "$later_pid" || later_status=$?
later_pid=
cat build/later-builds.log
if [ "$later_status" != 0 ]; then
  echo "The optimised or the thread-sanitizer build failed (status $later_status)." >&2
  exit "$later_status"
fi
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
ctest --preset tsan --parallel "$jobs" --no-tests=error "${tsan_labels[@]}"
