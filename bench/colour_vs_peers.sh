#!/usr/bin/env bash
# Times our 256-colour dithered reduction of the 12-megapixel bench picture
# against ImageMagick (convert -colors 256 -dither FloydSteinberg) and pngquant
# on the same picture in the same run, all single-threaded, and prints each
# peer's time as a multiple of ours (higher means we are faster).
# Times are CPU seconds (user + system) of whole processes, best of three, so
# that other work on a shared machine does not skew the ratio; our process
# also reads the picture, and prints the reduction's own wall time.
# Usage: bench/colour_vs_peers.sh BENCH_BUILD_FOLDER
set -euo pipefail
build=${1:?usage: $0 BENCH_BUILD_FOLDER}
driver="$build/bench/colour_reduce_driver"
[[ -x "$driver" ]] || { echo "missing $driver (configure with -DPLUMVEX_BENCH=ON)"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export OMP_NUM_THREADS=1 MAGICK_THREAD_LIMIT=1

"$driver" --write-picture "$scratch/picture.ppm"
have_convert=0; have_pngquant=0
command -v convert > /dev/null && have_convert=1
command -v pngquant > /dev/null && have_pngquant=1
# pngquant reads PNG only; the conversion is not timed.
(( have_convert && have_pngquant )) && convert "$scratch/picture.ppm" "$scratch/picture.png"

cpu_seconds() {  # user + system seconds of one run of the command
  local TIMEFORMAT='%U %S' out
  out=$( { time "$@" > /dev/null 2>&1; } 2>&1 )
  echo "$out" | awk '{ print $1 + $2 }'
}
best_of() {  # least CPU time of 3 runs of the command
  local best="" t
  for _ in 1 2 3; do
    t=$(cpu_seconds "$@")
    if [[ -z "$best" ]] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi
  done
  echo "$best"
}

# Whole processes on both sides: reading the picture plus the reduction.
ours=$(best_of "$driver" "$scratch/picture.ppm" 256)
printf 'plumvex       %.3f s   (%s)\n' "$ours" "$("$driver" "$scratch/picture.ppm" 256)"
if (( have_convert )); then
  im=$(best_of convert "$scratch/picture.ppm" -limit thread 1 -dither FloydSteinberg -colors 256 null:)
  printf 'ImageMagick   %.3f s   ratio %.1fx\n' "$im" "$(echo "$im / $ours" | bc -l)"
else
  echo "ImageMagick   not installed"
fi
if (( have_pngquant )); then
  pq=$(best_of pngquant --force --output "$scratch/pq.png" 256 "$scratch/picture.png")
  printf 'pngquant      %.3f s   ratio %.1fx\n' "$pq" "$(echo "$pq / $ours" | bc -l)"
else
  echo "pngquant      not installed"
fi
