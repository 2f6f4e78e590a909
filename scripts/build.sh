#!/usr/bin/env bash
# Configures and builds one of the two build trees:
#   release  build/release  programs, plug-ins and benchmarks, optimised (the run commands)
#   test     build/test     programs, plug-ins, tests and benchmarks with AddressSanitizer and
#                           UBSan (the test command; the benchmarks are compiled, not run)
set -euo pipefail
cd "$(dirname "$0")/.."

kind=${1:?usage: build.sh release|test}
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
case "$kind" in
  release)
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=ON >/dev/null
    cmake --build build/release ${ZV_JOBS:+-j "$ZV_JOBS"}
    ;;
  test)
    # Line tables are all the sanitizers' reports need (file:line in every frame); full debug
    # information doubles the compile and link time of this tree.
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DZV_SANITIZE=ON \
      -DZV_BUILD_TESTS=ON -DZV_BUILD_BENCH=ON >/dev/null
    cmake --build build/test ${ZV_JOBS:+-j "$ZV_JOBS"}
    ;;
  *) echo "usage: build.sh release|test" >&2; exit 2 ;;
esac
