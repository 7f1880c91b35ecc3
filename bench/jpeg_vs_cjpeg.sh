#!/usr/bin/env bash
# Times plumvex-cli against cjpeg on the same 12-megapixel PPM with the same
# settings (quality 75, smoothing 10, optimised Huffman, progressive, float
# DCT), end to end (read the PPM, encode, write the file), and prints the ratio.
# plumvex-cli writes the JPG only (-t jpg) on one thread (-j 1), as cjpeg does.
# A photo from /usr/share/backgrounds is timed as well when one is there.
# Usage: bench/jpeg_vs_cjpeg.sh BUILD_FOLDER
set -euo pipefail
build=${1:-build-bench}
cli="$build/src/cli/plumvex-cli"
for tool in cjpeg djpeg; do
  if ! command -v "$tool" >/dev/null; then
    echo "jpeg_vs_cjpeg: $tool missing (scripts/install-deps --bench installs it); skipped"
    exit 0
  fi
done
[[ -x "$cli" ]] || { echo "jpeg_vs_cjpeg: $cli not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=3

# Best of $runs CPU seconds (user + system) of a command: steadier than wall
# time on a machine that others share.
best_time() {
  local best="" t
  for ((i = 0; i < runs; i++)); do
    t=$( { TIMEFORMAT='%3U %3S'; time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ printf "%.3f", $1 + $2 }')
    if [[ -z "$best" ]] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

compare() {
  local label=$1 ppm=$2
  local ours theirs
  ours=$(best_time "$cli" "$ppm" -o "$work/ours" -t jpg -j 1 --jpg-quality 75 --jpg-smooth 10 --progressive)
  theirs=$(best_time sh -c "cjpeg -quality 75 -smooth 10 -optimize -progressive -dct float '$ppm' > '$work/cjpeg.jpg'")
  printf '%-28s plumvex-cli %.3f s CPU (%d bytes)  cjpeg %.3f s CPU (%d bytes)  ratio %.2f\n' \
    "$label" "$ours" "$(stat -c %s "$work/ours/$(basename "${ppm%.*}").jpg")" \
    "$theirs" "$(stat -c %s "$work/cjpeg.jpg")" "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { print a / b }')"
}

# A generated 4000 x 3000 picture, made as a quality-100 JPEG and expanded to PPM.
"$cli" --make-sample "$work/sample.jpg" --sample-size 4000x3000 >/dev/null
djpeg -pnm "$work/sample.jpg" >"$work/generated.ppm"
compare "generated 4000x3000" "$work/generated.ppm"

photo=$(find /usr/share/backgrounds -name '*.jpg' -size +1M 2>/dev/null | sort | head -n 1 || true)
if [[ -n "$photo" ]]; then
  djpeg -pnm "$photo" >"$work/photo.ppm"
  compare "photo $(basename "$photo")" "$work/photo.ppm"
fi
