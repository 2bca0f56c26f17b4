# Sourced by the render-*-screens scripts, with the build folder as "$1":
# where the pictures go, a scratch folder removed on exit, and one headless
# picture of the real executable.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
out="$root/docs/screens"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shot PICTURE FRAMES [options...]: a run from a fresh data folder, so no
# earlier run's progress shows, its last frame written to PICTURE.
shot() {
  local picture=$1 frames=$2
  shift 2
  rm -rf "$work/data" && mkdir "$work/data"
  SDL_AUDIODRIVER=dummy "$build/quizway" --headless --data-dir "$work/data" --frames "$frames" \
    --screenshot "$picture" "$@" > /dev/null 2>&1
}
