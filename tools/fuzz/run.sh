#!/usr/bin/env bash
# Bounded libFuzzer runs of the frame assembler, of every frame decoder, of the language
# module check, of the barcode encoders, of the tape plug-in's reader, of the bank reader,
# of the outline plug-in's three readers and of every other reader of outside input, each from
# its saved corpus:
# run.sh [seconds per target] [build tree]. Any sanitizer report or broken rule ends the run
# with a non-zero exit and leaves the input that caused it in the current folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
tree=${2:-build/release}
cmake --build "$tree" --target fuzz_frame_assembler fuzz_frame_decoders fuzz_language_module fuzz_remote_frames \
  fuzz_barcode fuzz_zvtap_reader fuzz_bank_reader fuzz_outline_readers fuzz_outside_readers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

mkdir "$work/assembler" "$work/decoders" "$work/language" "$work/remote" "$work/barcode" "$work/zvtap" "$work/bank" \
  "$work/outline-font-full" "$work/outline-font-compact" "$work/outline-file"
cp tools/fuzz/corpus/* "$work/assembler"/
cp tools/fuzz/decoder-corpus/* "$work/decoders"/
cp tools/fuzz/language-corpus/*.deu "$work/language"/
cp tools/fuzz/remote-corpus/* "$work/remote"/
cp tools/fuzz/barcode-corpus/* "$work/barcode"/
cp tools/fuzz/zvtap-corpus/* "$work/zvtap"/
cp tools/fuzz/bank-corpus/* "$work/bank"/
for reader in font-full font-compact file; do cp tools/fuzz/outline-corpus/* "$work/outline-$reader"/; done
"$tree"/tools/fuzz/frame_assembler_fuzzer "$work/assembler" -max_total_time="$seconds" -max_len=20000
"$tree"/tools/fuzz/frame_decoders_fuzzer "$work/decoders" -max_total_time="$seconds" -max_len=9000
"$tree"/tools/fuzz/language_module_fuzzer "$work/language" -max_total_time="$seconds" -max_len=4096
"$tree"/tools/fuzz/remote_frames_fuzzer "$work/remote" -max_total_time="$seconds" -max_len=4200
"$tree"/tools/fuzz/barcode_fuzzer "$work/barcode" -max_total_time="$seconds" -max_len=2000
"$tree"/tools/fuzz/zvtap_reader_fuzzer "$work/zvtap" -max_total_time="$seconds" -max_len=4096
"$tree"/tools/fuzz/bank_reader_fuzzer "$work/bank" -max_total_time="$seconds" -max_len=4096
for reader in font_full font_compact file; do
  "$tree"/tools/fuzz/outline_${reader}_fuzzer "$work/outline-${reader//_/-}" -max_total_time="$seconds" -max_len=8192
done
for corpus in tools/fuzz/reader-corpus/*/; do
  reader=$(basename "$corpus")
  mkdir "$work/reader-$reader"
  cp "$corpus"* "$work/reader-$reader"/
  "$tree"/tools/fuzz/${reader//-/_}_fuzzer "$work/reader-$reader" -max_total_time="$seconds" -max_len=40000
done
