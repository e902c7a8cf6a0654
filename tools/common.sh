# The set-up-and-build preamble of the tools scripts, sourced, not run:
#   source "$(dirname "$0")/common.sh"
# Moves to the checkout's root, sets the machine up, and gives one job count
# for building and testing: DINO_JOBS, by default the number of processors.
#   dino_build PRESET [cmake --build ARGS...]   configures PRESET, then builds
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/setup
DINO_JOBS="${DINO_JOBS:-$(nproc)}"
export DINO_JOBS

dino_build() {
  local preset="$1"
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$DINO_JOBS" "$@"
}
