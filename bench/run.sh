#!/usr/bin/env bash
# Builds the project and runs every benchmark; each prints its own figures, and the lines
# "RATIO|<what>|<ratio>|<goal>" they print are gathered into one table at the end.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VL4_BENCHMARKS=ON BUILD_TYPE=Release BUILD_DIR="${BUILD_DIR:-$here/build-bench}" bash "$here/scripts/build.sh"
build="${BUILD_DIR:-$here/build-bench}"
ratios="$(mktemp)"
trap 'rm -f "$ratios"' EXIT
found=0
for b in "$build"/bench/*/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  [ -n "${BENCH:-}" ] && ! [[ "$(basename "$b")" =~ $BENCH ]] && continue
  found=1
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=offscreen "$b" | tee >(grep '^RATIO|' >> "$ratios" || true)
done
[ "$found" = 1 ] || { echo "no benchmarks built"; exit 0; }
sleep 0.2
echo
echo "== ratios"
awk -F'|' '{
  ok = "?"
  split($4, g, " ")
  if (g[1] == "<=") ok = ($3 + 0 <= g[2] + 0) ? "met" : "not met"
  if (g[1] == ">=") ok = ($3 + 0 >= g[2] + 0) ? "met" : "not met"
  printf "%-70s %10s   goal %-8s %s\n", $2, $3, $4, ok
}' "$ratios"
