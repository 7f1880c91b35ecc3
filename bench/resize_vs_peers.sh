#!/usr/bin/env bash
# Times our Lanczos-3 resampling of a 24-megapixel picture (6000 x 4000) to
# half size and to double size against ImageMagick (-filter Lanczos -resize)
# and libvips (vips resize, whose default kernel is Lanczos-3), every tool on
# one thread, and prints each peer's time as a multiple of ours (higher means
# we are faster).
# Times are CPU seconds (user + system) of whole processes: reading the PPM,
# resampling, writing the PPM. The tools take turns, round after round, and
# each keeps its best round, so that other work on a shared machine hits all
# of them alike. Our driver also prints the resampling's own wall time.
# Usage: bench/resize_vs_peers.sh BENCH_BUILD_FOLDER [ROUNDS]
set -euo pipefail
build=${1:?usage: $0 BENCH_BUILD_FOLDER [ROUNDS]}
rounds=${2:-3}
driver="$build/bench/resize_driver"
[[ -x "$driver" ]] || { echo "missing $driver (configure with -DPLUMVEX_BENCH=ON)"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export OMP_NUM_THREADS=1 MAGICK_THREAD_LIMIT=1 VIPS_CONCURRENCY=1
# Debian's ImageMagick policy caps pictures at 128 megapixels and its pixel
# cache at 1 GiB, too little for the doubled picture; this run's own policy
# lifts those caps.
cat > "$scratch/policy.xml" <<'POLICY'
<policymap>
  <policy domain="resource" name="memory" value="8GiB"/>
  <policy domain="resource" name="map" value="8GiB"/>
  <policy domain="resource" name="disk" value="16GiB"/>
  <policy domain="resource" name="area" value="1GP"/>
  <policy domain="resource" name="width" value="64KP"/>
  <policy domain="resource" name="height" value="64KP"/>
</policymap>
POLICY
export MAGICK_CONFIGURE_PATH="$scratch"

# The first ImageMagick on the path that really is one.
im=""
for candidate in magick convert-im6.q16 convert; do
  if command -v "$candidate" > /dev/null && "$candidate" -version 2>/dev/null | grep -q ImageMagick; then
    im=$candidate
    break
  fi
done
have_vips=0
command -v vips > /dev/null && have_vips=1

"$driver" --write-picture "$scratch/picture.ppm" 6000 4000

cpu_seconds() {  # user + system seconds of one run of the command
  local TIMEFORMAT='%U %S' out
  out=$( { time "$@" > /dev/null 2>&1; } 2>&1 )
  echo "$out" | awk '{ print $1 + $2 }'
}
least() { if [[ -z "$1" ]] || (( $(echo "$2 < $1" | bc -l) )); then echo "$2"; else echo "$1"; fi; }

for target in "3000 2000 half" "12000 8000 double"; do
  read -r w h name <<< "$target"
  ours="" theirs_im="" theirs_vips=""
  for ((r = 0; r < rounds; r++)); do
    ours=$(least "$ours" "$(cpu_seconds "$driver" "$scratch/picture.ppm" "$scratch/ours.ppm" "$w" "$h")")
    if [[ -n "$im" ]]; then
      theirs_im=$(least "$theirs_im" "$(cpu_seconds "$im" "$scratch/picture.ppm" -limit thread 1 \
        -filter Lanczos -resize "${w}x${h}!" "$scratch/im.ppm")")
    fi
    if (( have_vips )); then
      scale=$(echo "$w / 6000" | bc -l)
      theirs_vips=$(least "$theirs_vips" "$(cpu_seconds vips resize "$scratch/picture.ppm" \
        "$scratch/vips.ppm" "$scale" --kernel lanczos3)")
    fi
  done
  echo "-- 6000x4000 to ${w}x${h} ($name)"
  printf 'plumvex       %.3f s   (%s)\n' "$ours" \
    "$("$driver" "$scratch/picture.ppm" "$scratch/ours.ppm" "$w" "$h")"
  if [[ -n "$im" ]]; then
    printf 'ImageMagick   %.3f s   ratio %.2fx\n' "$theirs_im" "$(echo "$theirs_im / $ours" | bc -l)"
  else
    echo "ImageMagick   not installed"
  fi
  if (( have_vips )); then
    printf 'libvips       %.3f s   ratio %.2fx\n' "$theirs_vips" "$(echo "$theirs_vips / $ours" | bc -l)"
  else
    echo "libvips       not installed"
  fi
done
