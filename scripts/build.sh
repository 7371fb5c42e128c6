#!/usr/bin/env bash
# Configures and builds the terminal and its tests into ./build (or $BUILD_DIR); with VL4_BENCHMARKS=ON
# the benchmarks too (bench/run.sh asks for them).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
# The precompiled headers are only cacheable when ccache may ignore their time stamps.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DVL4_BUILD_BENCHMARKS="${VL4_BENCHMARKS:-OFF}" "${launcher[@]}" >/dev/null
cmake --build "$build" -j"${BUILD_JOBS:-$(nproc)}"
