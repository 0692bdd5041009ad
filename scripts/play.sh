#!/usr/bin/env bash
# Sets up, builds and starts the game: in a window when a display exists, otherwise headless
# with the bot playing. Extra arguments go to marudo3d (see marudo3d --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target marudo3d
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD_DIR/marudo3d" "$@"
else
  echo "play.sh: no display found, running headless with the bot" >&2
  exec "$BUILD_DIR/marudo3d" --headless --autoplay --seconds 120 --fixed-dt 0.0166667 "$@"
fi
