#!/usr/bin/env bash
# Sets up, builds and runs every test. With QUIZWAY_SANITIZE=1 the build uses
# AddressSanitizer and UndefinedBehaviorSanitizer in its own folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${QUIZWAY_SANITIZE:-0}" = "1" ]; then
  build="$root/build-sanitize"
  flags=(-DCMAKE_BUILD_TYPE=Debug -DQUIZWAY_SANITIZE=ON -DQUIZWAY_BUILD_BENCHMARKS=OFF)
fi
if [ "${CI:-}" = "true" ]; then flags+=(-DQUIZWAY_WARNINGS_AS_ERRORS=ON); fi

jobs="$(nproc)"
cmake -S "$root" -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300
