#!/usr/bin/env bash
# Soak: the sanitizer build's bot plays from a fresh data folder until it has
# won level 85 (or FRAMES frames), with memory, descriptors and the store's
# rules watched from outside. Prints the figures; exits non-zero on a broken
# rule, a sanitizer finding or a level short of the end.
#
#   scripts/soak.sh [--seed S] [--frames N] [--until-level L] [--quarantine-mb MB] [--log FILE]
#
# The sanitizer's quarantine of freed memory is 64 MB here (0: its default,
# 256); docs/robustness.md says why and what that keeps caught.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUIZWAY_SOAK_BUILD:-$root/build-sanitize}"
if [ ! -x "$build/quizway" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUIZWAY_SANITIZE=ON \
    -DQUIZWAY_BUILD_BENCHMARKS=OFF
fi
cmake --build "$build" --parallel "${QUIZWAY_JOBS:-4}" --target quizway
args=("$@")
if [[ " ${args[*]-} " != *" --until-level "* ]]; then args+=(--until-level 85); fi
exec /usr/bin/env python3 "$root/tests/reliability/soak.py" "$build/quizway" "${args[@]}"
