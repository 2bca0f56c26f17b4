#!/usr/bin/env bash
# Redraws the pictures of a play in docs/screens/play-*.png with the real
# executable, headless: a text and a picture statement, a freeze, a round
# change with its vehicle, the continue offer, and the result after a win and
# after a loss, in English, Turkish and Arabic.
#
#   scripts/render-play-screens.sh [build-folder]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/render-common.sh"
printf '50 tap 317 195\n' > "$work/freeze.txt"  # the freeze button
printf '50 tap 58 195\n' > "$work/skip.txt"     # the skip button

play_shot() {  # name language frames options...
  local name=$1 lang=$2 frames=$3
  shift 3
  shot "$out/play-$name-$lang.png" "$frames" --lang "$lang" "$@"
}

for lang in en tr ar; do
  play_shot text "$lang" 60 --play 3 --seed 7
  play_shot picture "$lang" 60 --play 3 --seed 2
  play_shot freeze "$lang" 75 --play 3 --seed 7 --script "$work/freeze.txt"
  play_shot round-change "$lang" 150 --play 3 --seed 7 --script "$work/skip.txt"
  # Seed 3 on level 24 loses its seventh statement: the offer is up at frame 694.
  play_shot continue-offer "$lang" 694 --play 24 --autoplay --bot-accuracy 0.85 --seed 3
  play_shot result-win "$lang" 100000 --play 1 --autoplay --bot-accuracy 1 --seed 3
  play_shot result-loss "$lang" 100000 --play 3 --autoplay --bot-accuracy 0 --seed 3
done
