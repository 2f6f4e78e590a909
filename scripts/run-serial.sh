#!/usr/bin/env bash
# Installs what is missing, builds the release tree and starts the serial program zorvolink.
# Arguments are passed to the program (a pattern path, --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
scripts/build.sh release

program=build/release/serial/zorvolink
if [ ! -x "$program" ]; then
  echo "Everything is built; the serial program zorvolink is not there yet."
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
