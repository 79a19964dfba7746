#!/usr/bin/env bash
# Installs what is missing, builds Vynd with its tests, benchmarks and fuzz targets (warnings
# are errors), and runs every test: unit, script, net, gui and end-to-end tests, the fuzz
# targets over their seed corpora and a short smoke run of each benchmark.
# VYND_TEST_PRESET chooses the build (default: asan, the address and undefined-behaviour
# sanitizers). Tests labelled `slow` (deep counts, long soaks) run only with VYND_SLOW=1.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
# The sources keep the house format (.clang-format).
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
preset=${VYND_TEST_PRESET:-asan}
cmake --preset "$preset" -DVYND_WERROR=ON
cmake --build --preset "$preset"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exclude=(-LE slow)
[ "${VYND_SLOW:-0}" = 1 ] && exclude=()
ctest --preset "$preset" --parallel "$(nproc)" --no-tests=error "${exclude[@]}"
