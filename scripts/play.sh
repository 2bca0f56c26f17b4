#!/usr/bin/env bash
# Sets up, builds and starts the game: in a window when a display exists,
# otherwise a headless run that writes a screenshot.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target quizway
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/quizway" "$@"
fi
shot="$root/build/quizway-headless.png"
"$root/build/quizway" --headless --frames 600 --screenshot "$shot" "$@"
echo "No display found: ran headless for 10 seconds of game time; the last frame is $shot"
