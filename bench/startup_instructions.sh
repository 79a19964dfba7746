#!/bin/bash
# Instructions the program and the minimal Qt window execute from exec to their first window
# shown (vynd_bench_startup's MainWindowShown pair), the program's next start in the home its
# first start left (what it remembered then, such as the audio back-end that worked, is used
# now), and the program's first start with the settings ./run.sh seeds up to the offline
# screen (its OfflineScreenShown side), counted by callgrind over each whole process and every
# thread, in a fresh private home with the benchmark's environment (offscreen). The dynamic
# loader's relocations at each start are printed beside them (LD_DEBUG=statistics). The
# wall-time ratio the benchmark prints swings with the machine's load; these counts do not.
# Usage: bench/startup_instructions.sh [release build folder] [callgrind output folder]
# (default: build/release, where the release preset builds; with an output folder, the
# profiles are kept there for callgrind_annotate; VYND_CALLGRIND_DEMANGLE=no keeps the
# functions' names as the linker knows them, for tools/startup-functions.sh).
set -euo pipefail

build=${1:-build/release}
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The settings ./run.sh seeds (offline play, the checkout's games as the development folder).
mkdir "$out/seed"
"$here/tools/seed-first-start.sh" "$out/seed" "$here/content/games"
seeded=

# in_home <command...>: runs the command in a fresh private home, as the benchmark does, with
# the seeded settings when seeded is set; in the home named by kept_home when that is set.
kept_home=
in_home() {
  local home=$kept_home
  if [[ -z $home ]]; then
    home=$(mktemp -d "$out/home.XXXXXX")
    mkdir -m 0700 "$home/run"
  fi
  if [[ -n $seeded ]]; then
    mkdir -p "$home/data/vynd.net/config"
    cp "$out/seed/data/config/app.ini" "$home/data/vynd.net/config/"
  fi
  env -i PATH="$PATH" QT_QPA_PLATFORM=offscreen HOME="$home" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" "$@"
}

# count <name> <program>: the program's instructions, all threads.
count() {
  in_home valgrind --tool=callgrind --separate-threads=no --demangle="${VYND_CALLGRIND_DEMANGLE:-yes}" \
    --callgrind-out-file="$out/callgrind.$1" "$2" \
    >"$out/$1.log" 2>&1 || {
    tail -5 "$out/$1.log" >&2
    exit 1
  }
  sed -n 's/^summary: \([0-9]*\)$/\1/p' "$out/callgrind.$1"
}

# loader <program>: the dynamic loader's relocations at the program's start (its instructions
# are in the count already). Helpers the program runs write files of their own: the program's
# is the one with the most relocations.
loader() {
  in_home env LD_DEBUG=statistics LD_DEBUG_OUTPUT="$out/ld" "$1" >/dev/null 2>&1
  cat "$out"/ld.* | awk '/number of relocations:/ {r=$NF} /relative relocations:/ {print r, $NF}' |
    sort -n | tail -1 | awk '{printf "%s symbol and %s relative relocations", $1, $2}'
  rm -f "$out"/ld.*
}

ours=$(count ours "$build/bench/vynd_startup_probe")
anchor=$(count minimal_qt "$build/bench/vynd_minimal_qt_window")
kept_home=$(mktemp -d "$out/home.XXXXXX")
mkdir -m 0700 "$kept_home/run"
in_home "$build/bench/vynd_startup_probe" >"$out/first.log" 2>&1
again=$(count again "$build/bench/vynd_startup_probe")
kept_home=
seeded=1
offline=$(count offline "$build/bench/vynd_startup_probe")
seeded=
if [[ -n $keep ]]; then
  mkdir -p "$keep"
  cp "$out"/callgrind.* "$keep"
fi
printf '%-12s %14s %8s  %s\n' 'main window' instructions 'ours /' 'loader'
printf '%-12s %14d %8s  %s\n' ours "$ours" '' "$(loader "$build/bench/vynd_startup_probe")"
printf '%-12s %14d %8.2f  %s\n' minimal_qt "$anchor" "$(awk -v a="$ours" -v b="$anchor" 'BEGIN {print a / b}')" \
  "$(loader "$build/bench/vynd_minimal_qt_window")"
printf '%-12s %14d %8.2f  (our next start / minimal_qt)\n' again "$again" \
  "$(awk -v a="$again" -v b="$anchor" 'BEGIN {print a / b}')"
printf '%-12s %14d %8.2f  (ours / the shell'"'"'s start)\n' offline "$offline" \
  "$(awk -v a="$offline" -v b="$ours" 'BEGIN {print a / b}')"
