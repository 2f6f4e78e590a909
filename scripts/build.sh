#!/usr/bin/env bash
# Configures and builds one of the two build trees:
#   release  build/release  programs, plug-ins and benchmarks, optimised
#   test     build/test     everything with the tests, AddressSanitizer and UBSan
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
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DZV_SANITIZE=ON \
      -DZV_BUILD_TESTS=ON -DZV_BUILD_BENCH=OFF >/dev/null
    cmake --build build/test ${ZV_JOBS:+-j "$ZV_JOBS"}
    ;;
  *) echo "usage: build.sh release|test" >&2; exit 2 ;;
esac
