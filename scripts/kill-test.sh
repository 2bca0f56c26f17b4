#!/usr/bin/env bash
# Kills the real game (release build) with SIGKILL at random moments while
# the bot plays, 1,000 times by default, restarting on the same data folder,
# and checks the store after each kill. Prints kills, lost writes and
# unreadable stores; exits non-zero unless both are 0.
#
#   scripts/kill-test.sh [--kills N] [--lanes L] [--seed S] [--longest SECONDS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUIZWAY_KILL_BUILD:-$root/build}"
if [ ! -x "$build/quizway" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --parallel "${QUIZWAY_JOBS:-4}" --target quizway
exec /usr/bin/env python3 "$root/tests/reliability/kill_test.py" "$build/quizway" "$@"
