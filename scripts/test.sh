#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#
# With SANITIZE=address (or --sanitize) the tree is built into build-asan with AddressSanitizer and
# UndefinedBehaviorSanitizer (float-to-int overflow included) and every test runs under them; with SANITIZE=thread (or --sanitize=thread)
# into build-tsan with ThreadSanitizer. TESTS=<regex> runs only the matching tests, REPEAT=<n> runs each
# of them n times in a row and stops at the first failure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize="${SANITIZE:-}"
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=address ;;
    --sanitize=*) sanitize="${arg#--sanitize=}" ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

bash "$here/scripts/install-deps.sh"

ctest_args=(--output-on-failure -j"${TEST_JOBS:-$(nproc)}" --timeout 600)
[ -n "${TESTS:-}" ] && ctest_args+=(-R "$TESTS")
[ -n "${REPEAT:-}" ] && ctest_args+=(--repeat "until-fail:$REPEAT")

if [ -z "$sanitize" ]; then
  bash "$here/scripts/build.sh"
  build="${BUILD_DIR:-$here/build}"
else
  case "$sanitize" in
    address)
      # GCC's "undefined" leaves out float-to-int overflow: it is asked for by name.
      flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
      link="-fsanitize=address,undefined,float-cast-overflow"
      build="${BUILD_DIR:-$here/build-asan}"
      # Qt and the system libraries are not built for leak checking: their one-off allocations at exit
      # would drown the report, so leaks are not looked for.
      export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0}"
      export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
      ;;
    thread)
      flags="-fsanitize=thread -fno-omit-frame-pointer"
      link="-fsanitize=thread"
      build="${BUILD_DIR:-$here/build-tsan}"
      # Qt is not built with ThreadSanitizer: what its own locks and queues order is looked past (see the file).
      # Tests start helper programs (openssl, the LAN nodes): the forked child only runs exec.
      export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$here/tests/support/tsan.supp}"
      ;;
    *) echo "SANITIZE must be address or thread, not $sanitize" >&2; exit 2 ;;
  esac
  # Light optimisation and line tables only: the reports keep their stacks and the build stays short.
  flags="$flags -O1 -g1"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" -DVL4_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link" >/dev/null
  cmake --build "$build" -j"${BUILD_JOBS:-$(nproc)}"
  ctest_args+=(--timeout 1800)
fi

cd "$build"
QT_QPA_PLATFORM=offscreen ctest "${ctest_args[@]}"
