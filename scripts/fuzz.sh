#!/usr/bin/env bash
# Fuzzing campaign: builds every fuzz target with clang and libFuzzer under
# the address and undefined-behaviour sanitizers (the libraries too, so the
# parsers are seen), runs each for RUNS inputs, and merges what grew the
# coverage back into fuzz/corpus/<target>. Installs clang from Debian when it
# is missing. Prints runs, coverage and findings per target; exits non-zero
# on any finding (the inputs are kept in build-fuzz/findings/<target>).
#
#   scripts/fuzz.sh [--runs N] [--seconds S] [--only NAME] [--fork JOBS] [--no-build]
#     --runs N      inputs per target (default 10000000)
#     --seconds S   stop a target after S seconds, whichever comes first
#     --only NAME   one target, e.g. plist or level
#     --fork JOBS   run a target in JOBS processes (libFuzzer's -fork)
#     --no-build    use the targets already built (several campaigns at once
#                   must not configure and build the same folder together)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs=10000000
seconds=0
only=""
fork=0
build_first=1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --fork) fork="$2"; shift 2 ;;
    --no-build) build_first=0; shift ;;
    *) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

if ! command -v clang++ >/dev/null 2>&1; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends clang
fi

build="${QUIZWAY_FUZZ_BUILD:-$root/build-fuzz}"
if [ "$build_first" = 1 ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIZWAY_FUZZ=ON -DQUIZWAY_BUILD_BENCHMARKS=OFF >/dev/null
fi
targets=()
for source in "$root"/fuzz/fuzz_*.cpp; do
  name="$(basename "$source" .cpp)"
  if [ -z "$only" ] || [ "$name" = "fuzz_$only" ]; then targets+=("$name"); fi
done
if [ "$build_first" = 1 ]; then
  cmake --build "$build" --parallel "${QUIZWAY_JOBS:-4}" --target "${targets[@]}"
fi

status=0
summary=()
for name in "${targets[@]}"; do
  short="${name#fuzz_}"
  seeds="$root/fuzz/corpus/$short"
  work="$build/corpus/$short"
  findings="$build/findings/$short"
  mkdir -p "$seeds" "$work" "$findings"
  options=(-runs="$runs" -artifact_prefix="$findings/" -print_final_stats=1 -rss_limit_mb=2048 -timeout=20)
  if [ "$seconds" != "0" ]; then options+=(-max_total_time="$seconds"); fi
  if [ "$fork" != "0" ]; then options+=(-fork="$fork" -ignore_crashes=0); fi
  log="$build/$name.log"
  set +e
  ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1" UBSAN_OPTIONS="print_stacktrace=1" \
    "$build/fuzz/$name" "${options[@]}" "$work" "$seeds" >"$log" 2>&1
  code=$?
  set -e
  # What grew the coverage goes back into the seed corpus kept in the repository.
  "$build/fuzz/$name" -merge=1 "$seeds" "$work" >>"$log" 2>&1 || true
  done_runs="$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | tail -1 | grep -Eo '[0-9]+$' || true)"
  [ -n "$done_runs" ] || done_runs="$(grep -Eo '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)"
  coverage="$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)"
  found="$(find "$findings" -type f | wc -l)"
  summary+=("$(printf '%-22s runs %-10s %-22s findings %s (exit %s)' "$name" "${done_runs:-?}" "${coverage:-}" "$found" "$code")")
  if [ "$found" != "0" ] || [ "$code" != "0" ]; then status=1; fi
done
printf '%s\n' "${summary[@]}"
exit $status
