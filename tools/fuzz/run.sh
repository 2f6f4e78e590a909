#!/usr/bin/env bash
# A bounded fuzz run of the frame assembler: run.sh [seconds] [build tree]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
tree=${2:-build/release}
cmake --build "$tree" --target fuzz_frame_assembler
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp tools/fuzz/corpus/* "$work"/
"$tree"/tools/fuzz/frame_assembler_fuzzer "$work" -max_total_time="$seconds" -max_len=20000
