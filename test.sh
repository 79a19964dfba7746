#!/usr/bin/env bash
# Installs what is missing, checks the sources, builds Vynd with its tests and fuzz targets
# (warnings are errors), and runs every test: unit, script, net, gui and end-to-end tests and
# the fuzz targets over their seed corpora. Then it builds what ships (the optimised build with
# the benchmarks, warnings as errors) and runs a short smoke run of each benchmark there, and
# runs the unit and network tests under the thread sanitizer.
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
#    Each test program links the static libraries whole, and two things made every one of them
#    about 350 MB, 37 GB for the tree, more than some machines have free: the address
#    sanitizer's guard of every global, which wraps each of the millions of check records the
#    undefined-behaviour sanitizer writes into a padded, registered global (4 times their size),
#    and the relocation of each of their pointers at load. So the asan preset leaves globals
#    unguarded (--param=asan-globals=0; an index past a fixed array is still caught by the
#    undefined-behaviour sanitizer's bounds check, and heap and stack stay guarded) and links
#    the programs at a fixed address (-no-pie), which needs no relocation table. The test
#    programs' own sources compile without the null and alignment checks
#    (VYND_TEST_COMPILE_OPTIONS, cmake/Vynd.cmake): a third of a test batch's compile time, a
#    fifth of the build's.
#    The benchmarks are built and smoke-run once, in the optimised build (3.): their code is
#    measured there, and building them here too cost minutes of every run.
preset=${VYND_TEST_PRESET:-asan}
cmake --preset "$preset" -DVYND_WERROR=ON -DVYND_BENCH=OFF
cmake --build --preset "$preset"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exclude=(-LE slow)
[ "${VYND_SLOW:-0}" = 1 ] && exclude=()
ctest --preset "$preset" --parallel "$jobs" --no-tests=error "${exclude[@]}"
[ "${VYND_QUICK:-0}" = 1 ] && exit 0

# 3. What ships: the optimised build, warnings as errors (the program, its tools, benchmarks
#    and fuzz targets; the tests ran above), and one short run of each benchmark. Its own
#    folder, so that build/release keeps the tests for whoever runs them by hand.
cmake --preset release -B build/release-shipped -DVYND_WERROR=ON -DVYND_TESTS=OFF
cmake --build build/release-shipped
# The tokenizer's and the parser's programs link none of the io and web libraries' outside
# libraries.
tools/check_links.sh build/release-shipped
ctest --test-dir build/release-shipped --parallel "$jobs" --no-tests=error --output-on-failure -L bench

# 4. Data races: the unit and network tests under the thread sanitizer (benchmarks not built).
#    Only the programs those tests run are built.
cmake --preset tsan -DVYND_WERROR=ON -DVYND_BENCH=OFF
tsan_labels=(-L '^(unit|net)$' -LE slow)
mapfile -t tsan_targets < <(ctest --preset tsan -N "${tsan_labels[@]}" |
  sed -nE 's/^ *Test +#[0-9]+: ([A-Za-z0-9_]+).*/\1/p' | sed -E 's/_corpus$//' | sort -u)
cmake --build --preset tsan --target "${tsan_targets[@]}"
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
ctest --preset tsan --parallel "$jobs" --no-tests=error "${tsan_labels[@]}"
