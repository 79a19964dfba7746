#!/usr/bin/env bash
# Fails when a program of the tokenizer or the parser (their fuzz targets and benchmarks) links
# an outside library of the interpreter's io or web library: they build on the engine and its
# standard library alone, so a change that drags libcurl, pugixml, gumbo or libzip into them
# has put a library's code into the engine.
#
# Usage: tools/check_links.sh [build folder]   (default build/release-shipped, the build of
# ./test.sh that has the benchmarks; exit status 1 and one line per program that links one of
# them or is missing)
set -euo pipefail
build=${1:-build/release-shipped}

# The programs checked, relative to the build folder.
programs=(
  fuzz/fuzz_tokenizer
  fuzz/fuzz_parse_run
  bench/vynd_bench_tokenizer
  bench/vynd_bench_interpreter
  bench/vynd_bench_dispatch
)
# The shared objects they must not load, directly or through another library.
forbidden='^(libcurl|libpugixml|libgumbo|libzip)\.so'

status=0
for program in "${programs[@]}"; do
  path=$build/$program
  if [ ! -x "$path" ]; then
    echo "$path: not built"
    status=1
    continue
  fi
  found=$(ldd "$path" | awk '{print $1}' | grep -E "$forbidden" | tr '\n' ' ' || true)
  # libcurl and gumbo are opened on first use, through the program's own definitions of their
  # functions.
  defined=$(nm --defined-only "$path" 2>/dev/null || true)
  if grep -q ' curl_easy_init$' <<<"$defined"; then
    found+="libcurl (opened on first use) "
  fi
  if grep -q ' gumbo_parse_with_options$' <<<"$defined"; then
    found+="libgumbo (opened on first use) "
  fi
  if [ -n "$found" ]; then
    echo "$path: links ${found% }"
    status=1
  fi
done
exit $status
