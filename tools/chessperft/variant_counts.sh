#!/usr/bin/env bash
# Fills the node column of a move-count table (default tests/games/data/chess_variant_perft.txt)
# from fairy-stockfish's "go perft": one run per row, with the row's variant and FEN.
# Rows: variant | FEN | depth | nodes; lines starting with "#" are kept as they are.
set -euo pipefail
cd "$(dirname "$0")/../.."
table=${1:-tests/games/data/chess_variant_perft.txt}
engine=$(PATH=$PATH:/usr/games command -v fairy-stockfish)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
while IFS= read -r line; do
  if [[ -z $line || $line == \#* ]]; then
    printf '%s\n' "$line" >>"$out"
    continue
  fi
  IFS='|' read -r variant fen depth _ <<<"$line"
  variant=$(echo $variant) fen=$(echo $fen) depth=$(echo $depth)
  nodes=$(printf 'uci\nsetoption name UCI_Variant value %s\nposition fen %s\ngo perft %s\nquit\n' \
    "$variant" "$fen" "$depth" | "$engine" | sed -n 's/^Nodes searched: //p')
  [[ -n $nodes ]] || { echo "no count for: $line" >&2; exit 1; }
  printf '%s | %s | %s | %s\n' "$variant" "$fen" "$depth" "$nodes" >>"$out"
done <"$table"
cp "$out" "$table"
