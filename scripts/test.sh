#!/usr/bin/env bash
# Installs what is missing, builds the one sanitizer tree (programs, plug-ins, tests, and the
# benchmarks built but not run) and runs every test in it. Ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
scripts/build.sh test

export QT_QPA_PLATFORM=offscreen
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime/config XDG_DATA_HOME=$runtime/data
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
trap 'rm -rf "$runtime"' EXIT
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
