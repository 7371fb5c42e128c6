#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz with clang and libFuzzer (the whole tree under AddressSanitizer
# and UBSan, float-to-int overflow included) and runs each target for a time budget, one process per
# target, seeded from fuzz/corpus/<target> (the tests' own messages) with the JSON dictionary.
#
# Two kinds of target: the flow-level ones (fuzz_lan_ws, fuzz_lan_mqtt, fuzz_pairing_answer,
# fuzz_qr_payload, fuzz_marking_code, fuzz_cloud_answer, fuzz_flow_args) run what the program does with
# an input, a few dozen inputs a second; the parser ones (fuzz_lan_envelope_parser,
# fuzz_pairing_answer_parser, fuzz_qr_payload_parser, fuzz_marking_code_parser,
# fuzz_cloud_answer_parser) drive the parser of the same input alone, thousands a second. Every
# fuzz_* target built is run; FUZZ_TARGETS='_parser$' runs the parser ones only.
#
#   FUZZ_SECONDS=<n>   time budget per target (default 600)
#   FUZZ_TARGETS=<re>  the targets to run (default: all)
#   FUZZ_PARALLEL=<n>  targets run side by side (default 1)
#   FUZZ_TIMEOUT=<n>   seconds one input may take before it counts as a hang (default 60)
#   BUILD_JOBS=<n>     compile jobs (default 3)
#
# What a run finds lands in build-fuzz/findings/<target>/ (emptied when the target starts) (crash-*, timeout-*, oom-*;
# slow-unit-* only shows an input that took long): replay one with
# build-fuzz/fuzz/<target> <file>. Inputs that reached new code are kept in build-fuzz/corpus/<target>/.
# Not part of CI.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build-fuzz}"
seconds="${FUZZ_SECONDS:-600}"
parallel="${FUZZ_PARALLEL:-1}"

flags="-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow"
flags="$flags -fno-omit-frame-pointer -O1 -g1"
link="-fsanitize=address,undefined,float-cast-overflow"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DVL4_FUZZ=ON -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link" "${launcher[@]}" >/dev/null
cmake --build "$build" -j"${BUILD_JOBS:-3}" --target vl4_fuzz

# Qt and the system libraries are not built for leak checking: leaks are not looked for, as on the
# sanitizer road of the tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:detect_stack_use_after_return=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
# The targets' point databases (in a temporary folder) go to memory where the machine has it: on a
# disk every commit and every restore of the database waits for its sync, longer than the input.
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

targets=()
for bin in "$build"/fuzz/fuzz_*; do
  [ -f "$bin" ] && [ -x "$bin" ] || continue
  name="$(basename "$bin")"
  [ -n "${FUZZ_TARGETS:-}" ] && ! [[ "$name" =~ $FUZZ_TARGETS ]] && continue
  targets+=("$name")
done
[ "${#targets[@]}" -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }

run_one() {
  local name="$1"
  local corpus="$build/corpus/$name" findings="$build/findings/$name" log="$build/findings/$name.log"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  local started=$SECONDS
  set +e
  "$build/fuzz/$name" "$corpus" "$here/fuzz/corpus/$name" -dict="$here/fuzz/json.dict" \
    -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-60}" -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$log" 2>&1
  local status=$?
  set -e
  local runs
  runs="$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  local found
  # A slow unit (slow-unit-*) is kept to look at but is no finding: on a busy machine any input may be.
  found="$(find "$findings" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)"
  local took=$((SECONDS - started))
  printf '%-27s %6ss %10s runs %8s/s %4s findings  exit %s\n' "$name" "$took" "${runs:-?}" \
    "$(( ${runs:-0} / (took > 0 ? took : 1) ))" "$found" "$status" \
    >>"$build/findings/summary.txt"
}

mkdir -p "$build/findings"
: >"$build/findings/summary.txt"
running=0
for name in "${targets[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true
echo
echo "== fuzz targets (findings in $build/findings)"
sort "$build/findings/summary.txt"
! grep -qv ' 0 findings' "$build/findings/summary.txt"
