#!/usr/bin/env bash
# Times our WebP, AVIF and JPEG XL writers against cwebp, avifenc and cjxl on the same
# 12-megapixel photo (the central 4000 x 3000 of a mate-backgrounds picture,
# as PNG), end to end (read the PNG, encode, write the file), with the same
# settings on both sides:
#   WebP: quality 75, method 4 (lossy), and lossless; one thread, as cwebp;
#   AVIF: quality 60 = quantizer 25 for min and max, speed 8, 4:2:0, 8 bits,
#         full range, all cores for both;
#   JPEG XL: quality 75 (the same distance, 2.35), effort 7, and lossless at
#         effort 3; all cores for both (goal: at most 1.05 times cjxl's time).
# Runs alternate between the two tools; the best of $runs is kept, in CPU
# seconds (user + system) and in wall seconds. Prints ratios, file sizes and
# whether the two files are byte for byte the same.
# Usage: bench/web_formats_vs_peers.sh BUILD_FOLDER
set -euo pipefail
build=${1:-build-bench}
driver="$build/bench/web_formats_driver"
for tool in cwebp avifenc cjxl; do
  if ! command -v "$tool" >/dev/null; then
    echo "web_formats_vs_peers: $tool missing (scripts/install-deps --bench installs it); skipped"
    exit 0
  fi
done
[[ -x "$driver" ]] || { echo "web_formats_vs_peers: $driver not built" >&2; exit 1; }
photo=$(find /usr/share/backgrounds/mate -name 'Elephants_5640x3172.jpg' 2>/dev/null | head -n 1 || true)
if [[ -z "$photo" ]]; then
  echo "web_formats_vs_peers: no mate-backgrounds photo (scripts/install-deps --bench installs it); skipped"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=${RUNS:-3}
"$driver" --crop "$photo" "$work/photo.png" 4000 3000

# One run: prints "cpu wall" seconds.
timed() {
  { TIMEFORMAT='%3U %3S %3R'; time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ printf "%.3f %.3f\n", $1 + $2, $3 }'
}

min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }

# compare LABEL OUR_FILE THEIR_FILE -- our command -- their command
compare() {
  local label=$1 ours_file=$2 theirs_file=$3
  shift 3
  local ours=() theirs=()
  [[ $1 == -- ]] && shift
  while [[ $1 != -- ]]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  local oc="" ow="" tc="" tw="" c w
  for ((i = 0; i < runs; i++)); do
    read -r c w < <(timed "${ours[@]}");   oc=$(min "$oc" "$c"); ow=$(min "$ow" "$w")
    read -r c w < <(timed "${theirs[@]}"); tc=$(min "$tc" "$c"); tw=$(min "$tw" "$w")
  done
  local same=differ
  cmp -s "$ours_file" "$theirs_file" && same=identical
  printf '%-16s ours %6.3f s CPU %6.3f s wall %9d bytes | peer %6.3f s CPU %6.3f s wall %9d bytes | ratio CPU %.2f wall %.2f | files %s\n' \
    "$label" "$oc" "$ow" "$(stat -c %s "$ours_file")" "$tc" "$tw" "$(stat -c %s "$theirs_file")" \
    "$(awk -v a="$oc" -v b="$tc" 'BEGIN { print a / b }')" "$(awk -v a="$ow" -v b="$tw" 'BEGIN { print a / b }')" "$same"
}

in="$work/photo.png"
compare "webp q75 m4" "$work/ours.webp" "$work/cwebp.webp" \
  -- "$driver" "$in" "$work/ours.webp" --quality 75 --method 4 \
  -- cwebp -quiet -q 75 -m 4 -metadata none "$in" -o "$work/cwebp.webp"
compare "webp lossless" "$work/ours-ll.webp" "$work/cwebp-ll.webp" \
  -- "$driver" "$in" "$work/ours-ll.webp" --lossless --quality 75 --method 4 \
  -- cwebp -quiet -lossless -q 75 -m 4 -metadata none "$in" -o "$work/cwebp-ll.webp"
compare "avif q60 s8 420" "$work/ours.avif" "$work/avifenc.avif" \
  -- "$driver" "$in" "$work/ours.avif" --quality 60 --speed 8 --chroma 420 \
  -- avifenc -j all -s 8 --min 25 --max 25 -y 420 -d 8 -r full --cicp 1/13/6 --ignore-icc --ignore-exif "$in" "$work/avifenc.avif"
compare "jxl q75 e7" "$work/ours.jxl" "$work/cjxl.jxl" \
  -- "$driver" "$in" "$work/ours.jxl" --quality 75 --effort 7 \
  -- cjxl --quiet -q 75 -e 7 "$in" "$work/cjxl.jxl"
compare "jxl lossless e3" "$work/ours-ll.jxl" "$work/cjxl-ll.jxl" \
  -- "$driver" "$in" "$work/ours-ll.jxl" --lossless --effort 3 \
  -- cjxl --quiet -d 0 -e 3 "$in" "$work/cjxl-ll.jxl"
