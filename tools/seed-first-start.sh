#!/usr/bin/env bash
# Prepares a build folder for its first start: when ROOT/data does not exist yet, creates it
# (so the program beside it, ROOT/app/vynd, runs in the portable layout) and writes the
# general settings ROOT/data/config/app.ini with offline play on and the development folder
# set to GAMES (made absolute). When ROOT/data exists, nothing is touched, so the settings the
# user changed later stay. ./run.sh calls it for build/release with the checkout's
# content/games.
# Usage: tools/seed-first-start.sh ROOT GAMES
set -euo pipefail

[ $# -eq 2 ] || { echo "Usage: $0 ROOT GAMES" >&2; exit 2; }
root=$1
games=$2

[ -d "$root" ] || { echo "$0: no folder $root" >&2; exit 1; }
data="$root/data"
# The user's folder from an earlier start, or one being filled by another run: left alone.
if [ -e "$data" ]; then
  exit 0
fi

games=$(realpath -m -- "$games")
# The settings file keeps one value per line, trimmed: a path that cannot be written so
# as it stands is refused rather than changed.
case "$games" in
  *$'\n'* | *$'\r'* | *[[:space:]]) echo "$0: cannot store the path $games" >&2; exit 1 ;;
esac

# The data folder is filled under another name and renamed at the end, so an interrupted run
# leaves no half-seeded data folder behind (the next run seeds again).
staging=$(mktemp -d "$root/.data-seed.XXXXXX")
trap 'rm -rf "$staging"' EXIT
mkdir "$staging/config"
# The program's own form: a UTF-8 signature, sections, CR LF line ends.
printf '\xef\xbb\xbf[init]\r\noffline=1\r\n\r\n[development]\r\npath=%s\r\n\r\n' "$games" \
  >"$staging/config/app.ini"
# mktemp made the folder private; the data folder gets the usual permissions.
chmod "$(printf '%o' $((0777 & ~0$(umask))))" "$staging"
mv --no-clobber -T "$staging" "$data"
