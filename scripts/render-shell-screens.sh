#!/usr/bin/env bash
# Redraws the pictures of the start and of the dialogs in docs/screens,
# headless: the loading screen at three moments with the real executable, and
# the message, gem shop and tutorial panels over the screens that open them (the
# panel_gallery tool), in English, Turkish and Arabic.
#
#   scripts/render-shell-screens.sh [build-folder]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/render-common.sh"
cmake --build "$build" --target quizway panel_gallery > /dev/null

# frames: 0.1 s (the logo's first letters), 1 s (the splash faded in), 4 s (just before the map)
for moment in 6:0.1s 60:1s 240:4s; do
  shot "$out/loading-at-${moment##*:}.png" "${moment%%:*}"
done

for lang in en tr ar; do
  for panel in message locked shop tutorial1 tutorial2; do
    SDL_AUDIODRIVER=dummy "$build/tools/gallery/panel_gallery" "$panel" "$lang" 90 \
      "$out/panel-$panel-$lang.png" > /dev/null 2>&1
  done
done
