#!/usr/bin/env bash
# Fetches the asset pipeline's npm packages (the bundled fonts) from the
# committed lock file, when they are not there yet or the lock file changed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/tools/assets"
[ -f "$dir/package.json" ] || exit 0
installed="$dir/node_modules/.package-lock.json"
if [ ! -f "$installed" ] || [ "$dir/package-lock.json" -nt "$installed" ]; then
  echo "setup: fetching the asset pipeline's npm packages"
  (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
