#!/usr/bin/env bash
# Regenerates the translation source of the LAN program from its texts:
#   translations/zorvolan.ts        every text by its id, with the built-in English text
#   translations/zorvolan.<ext>.ts  the language modules' translations, brought up to date
# Usage: translations/update.sh [OUTPUT.ts]   (OUTPUT instead of translations/zorvolan.ts,
# for checking that the kept file is current)
set -euo pipefail
cd "$(dirname "$0")/.."

lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
output=${1:-translations/zorvolan.ts}
targets=("$output")
if [ $# -eq 0 ]; then
  for module in translations/zorvolan.*.ts; do
    [ -e "$module" ] && targets+=("$module")
  done
fi
# Files in a fixed order, so the messages keep their order on every machine.
mapfile -t sources < <(find lan common -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
"$lupdate" -silent -locations none -no-obsolete "${sources[@]}" -ts "${targets[@]}"
