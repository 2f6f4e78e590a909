#!/usr/bin/env bash
# Regenerates the translation source of the serial program from its texts:
#   translations/zorvolink.ts        every text by its id, with the built-in English text
#   translations/zorvolink.<ext>.ts  the language modules' translations, brought up to date
# The serial program's own English for a shared name (serial/app/SerialTexts.cpp) is read
# before the shared table, so that its English is the one kept.
# Usage: translations/update-link.sh [OUTPUT.ts]
set -euo pipefail
cd "$(dirname "$0")/.."

lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
output=${1:-translations/zorvolink.ts}
targets=("$output")
if [ $# -eq 0 ]; then
  for module in translations/zorvolink.*.ts; do
    [ -e "$module" ] && targets+=("$module")
  done
fi
mapfile -t sources < <(
  find serial -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort
  find common -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
"$lupdate" -silent -locations none -no-obsolete "${sources[@]}" -ts "${targets[@]}" \
  2> >(grep -v "^Contradicting source strings for message with id 'S\(Widh\|Garamei\)'" >&2)
