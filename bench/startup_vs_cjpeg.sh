#!/usr/bin/env bash
# Start-up cost of plumvex-cli: the shared libraries it loads before doing any
# work, and the CPU time of `plumvex-cli --help` (which loads them and exits)
# against `cjpeg -version`, a program that loads only libjpeg. Codecs that
# few runs need (libav, libavif, libwmf, cairo, libuemf) are loaded on first
# use, so neither figure should grow when one of them is added or updated.
# Usage: bench/startup_vs_cjpeg.sh BUILD_FOLDER
set -euo pipefail
build=${1:-build-bench}
cli="$build/src/cli/plumvex-cli"
[[ -x "$cli" ]] || { echo "startup_vs_cjpeg: $cli not built" >&2; exit 1; }
if ! command -v cjpeg >/dev/null; then
  echo "startup_vs_cjpeg: cjpeg missing (scripts/install-deps --bench installs it); skipped"
  exit 0
fi
batches=7
starts=50

# Best of $batches batches of CPU milliseconds (user + system) per start, a
# batch being $starts starts in a row: one start is too short for the clock.
per_start_ms() {
  local best="" t
  for ((b = 0; b < batches; b++)); do
    t=$( { TIMEFORMAT='%3U %3S'; time (for ((i = 0; i < starts; i++)); do "$@" >/dev/null 2>&1; done); } 2>&1 |
      awk -v n="$starts" '{ printf "%.2f", ($1 + $2) * 1000 / n }')
    if [[ -z "$best" ]] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

# Shared libraries the dynamic loader maps at start.
loaded() { LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -c 'generating link map' || true; }

ours=$(per_start_ms "$cli" --help)
theirs=$(per_start_ms cjpeg -version)
printf 'start-up  plumvex-cli --help %.2f ms CPU (%d libraries)  cjpeg -version %.2f ms CPU (%d libraries)\n' \
  "$ours" "$(loaded "$cli" --help)" "$theirs" "$(loaded cjpeg -version)"
