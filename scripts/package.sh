#!/usr/bin/env bash
# Builds the Debian package of the game in build-package/ (a Release build of
# the game alone, no tests or benchmarks), checks that it depends only on
# Debian packages, and prints its name.
#
#   scripts/package.sh            # -> build-package/quizway_<version>_<arch>.deb
#   sudo apt install ./build-package/quizway_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-package"
jobs="${QUIZWAY_JOBS:-4}"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUIZWAY_BUILD_TESTS=OFF -DQUIZWAY_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$out" --parallel "$jobs"
(cd "$out" && cpack -G DEB >/dev/null)
deb="$(ls -t "$out"/quizway_*.deb | head -n 1)"
# Every dependency must be a package Debian's archive knows.
depends="$(dpkg-deb --field "$deb" Depends)"
echo "Depends: $depends"
missing=0
for package in $(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g' | grep -v '^$' | sort -u); do
  if ! apt-cache show "$package" >/dev/null 2>&1; then
    echo "not a Debian package: $package" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ] || exit 1
echo "$deb"
