#!/usr/bin/env bash
# What a user waits for in the window against the command line: opening a
# 1920x1080 and a 12-megapixel photo with all four "Automatically create"
# boxes checked (then six, then all seven), until the last result is shown,
# against plumvex-cli -j 1 writing the same files with the same (default)
# settings. Prints both times, their ratio (wall clock and CPU) and the
# longest time the window's event loop went without a turn.
# Photos: Debian's mate-backgrounds (scripts/install-deps --bench); the
# 12-megapixel one is resized from the largest of them with ImageMagick.
# Runs on $DISPLAY when set, else on a virtual X server (xvfb-run).
# Usage: bench/window_vs_cli.sh BUILD_FOLDER   (env RUNS=3)
set -euo pipefail
build=${1:-build-bench}
runs=${RUNS:-3}
timing="$build/bench/window_open_timing"
cli="$build/src/cli/plumvex-cli"
[[ -x "$timing" ]] || { echo "window_vs_cli: $timing not built (needs the Qt window); skipped"; exit 0; }
[[ -x "$cli" ]] || { echo "window_vs_cli: $cli not built" >&2; exit 1; }
photos=/usr/share/backgrounds/mate
hd="$photos/abstract/Elephants.jpg"
big="$photos/abstract/Elephants_5640x3172.jpg"
if [[ ! -f "$hd" || ! -f "$big" ]] || ! command -v convert >/dev/null; then
  echo "window_vs_cli: mate-backgrounds or imagemagick missing (scripts/install-deps --bench); skipped"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$hd" "$work/photo-1920x1080.jpg"
convert "$big" -resize 12000000@ -quality 92 "$work/photo-12mp.jpg"
# The four classic results, then six (without JPEG XL), then all seven (goal:
# the window's six at most 0.7 times the command line's wall time on two
# cores, the first one shown no later than the command line writes it).
# TYPES=six (four, six or all) runs one of them only.
for extra in ${TYPES:-four six all}; do
  [[ "$extra" == four ]] && extra="" || extra="--$extra"
  if [[ -n "${DISPLAY:-}" ]]; then
    QT_QPA_PLATFORM=xcb "$timing" "$cli" "$work/photo-1920x1080.jpg" "$work/photo-12mp.jpg" --runs "$runs" $extra
  else
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
      "$timing" "$cli" "$work/photo-1920x1080.jpg" "$work/photo-12mp.jpg" --runs "$runs" $extra
  fi
done
