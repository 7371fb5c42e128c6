#!/usr/bin/env bash
# Builds the project and runs every benchmark RUNS times (3 unless told); each run prints its own
# figures, and the lines "RATIO|<what>|<ratio>|<goal>" they print are gathered into one table at the
# end: per ratio its median over the runs, the lowest and highest, its goal, whether the median
# meets it and in how many runs it was met; a goal of "-" marks a figure given only to read the others
# by. On a shared machine a whole run can come out slower on one side of a ratio than the next, so one
# run alone can tell the wrong story either way.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VL4_BENCHMARKS=ON BUILD_TYPE=Release BUILD_DIR="${BUILD_DIR:-$here/build-bench}" bash "$here/scripts/build.sh"
build="${BUILD_DIR:-$here/build-bench}"
runs="${RUNS:-3}"
ratios="$(mktemp)"
trap 'rm -f "$ratios"' EXIT
found=0
for run in $(seq "$runs"); do
  for b in "$build"/bench/*/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    [ -n "${BENCH:-}" ] && ! [[ "$(basename "$b")" =~ $BENCH ]] && continue
    found=1
    echo "== $(basename "$b") (run $run of $runs)"
    QT_QPA_PLATFORM=offscreen "$b" | tee >(grep '^RATIO|' >> "$ratios" || true)
  done
done
[ "$found" = 1 ] || { echo "no benchmarks built"; exit 0; }
sleep 0.2
echo
echo "== ratios over $runs runs"
printf "%-70s %8s  %-17s  %-8s  %-7s  %s\n" "ratio" "median" "lowest - highest" "goal" "median" "runs met"
awk -F'|' '
function meets(value, goal,   g) {
  split(goal, g, " ")
  if (g[1] == "<=") return value + 0 <= g[2] + 0
  if (g[1] == ">=") return value + 0 >= g[2] + 0
  return -1
}
{
  if (!($2 in count)) { order[++names] = $2; count[$2] = 0; goal[$2] = $4 }
  value[$2, ++count[$2]] = $3 + 0
}
END {
  for (n = 1; n <= names; ++n) {
    name = order[n]; k = count[name]
    for (i = 1; i <= k; ++i) sorted[i] = value[name, i]
    for (i = 2; i <= k; ++i) {
      v = sorted[i]
      for (j = i - 1; j >= 1 && sorted[j] > v; --j) sorted[j + 1] = sorted[j]
      sorted[j + 1] = v
    }
    median = (k % 2) ? sorted[(k + 1) / 2] : (sorted[k / 2] + sorted[k / 2 + 1]) / 2
    met = 0
    for (i = 1; i <= k; ++i) if (meets(sorted[i], goal[name]) == 1) ++met
    verdict = meets(median, goal[name])
    if (goal[name] == "-") {
      printf "%-70s %8.3f  %7.3f - %-7.3f  %-8s  %-7s  %s\n", name, median, sorted[1], sorted[k], "-", "-", "-"
      continue
    }
    printf "%-70s %8.3f  %7.3f - %-7.3f  %-8s  %-7s  %d of %d\n", name, median, sorted[1], sorted[k],
           goal[name], verdict == 1 ? "met" : (verdict == 0 ? "not met" : "?"), met, k
  }
}' "$ratios"
