#!/usr/bin/env bash
# Builds the project and runs every benchmark; each prints its own figures.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_TYPE=Release BUILD_DIR="${BUILD_DIR:-$here/build-bench}" bash "$here/scripts/build.sh"
build="${BUILD_DIR:-$here/build-bench}"
found=0
for b in "$build"/bench/*/bench_*; do
  [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=offscreen "$b"
done
[ "$found" = 1 ] || echo "no benchmarks built"
