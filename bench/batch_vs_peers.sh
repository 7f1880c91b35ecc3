#!/usr/bin/env bash
# Batch throughput of plumvex-cli (the batch engine) against ImageMagick and
# libvips, converting the same folder of photos to each of the four types with
# the same settings:
#   jpg  quality 75, optimised Huffman tables, progressive
#   gif  256 colours, no dithering
#   png  lossless 8-bit RGB, Paeth rows, deflate level 7
#   tif  black and white (threshold), PackBits, 300 dpi
# plumvex runs with -j 1 and -j 2; ImageMagick with one mogrify over the
# folder, libvips with one vips process per file (its command-line form).
# Photos: Debian's mate-backgrounds JPEGs under /usr/share/backgrounds,
# resized (and recycled) into PHOTOS copies of 2 to 12 megapixels.
# Usage: bench/batch_vs_peers.sh BUILD_FOLDER   (env PHOTOS=50, RUNS=1)
set -euo pipefail
build=${1:-build-bench}
photos=${PHOTOS:-50}
runs=${RUNS:-1}
cli="$build/src/cli/plumvex-cli"
for tool in convert mogrify vips; do
  if ! command -v "$tool" >/dev/null; then
    echo "batch_vs_peers: $tool missing (scripts/install-deps --bench installs it); skipped"
    exit 0
  fi
done
[[ -x "$cli" ]] || { echo "batch_vs_peers: $cli not built" >&2; exit 1; }
mapfile -t originals < <(find /usr/share/backgrounds -type f -iname '*.jpg' 2>/dev/null | sort)
if [[ ${#originals[@]} -eq 0 ]]; then
  echo "batch_vs_peers: no photos under /usr/share/backgrounds (scripts/install-deps --bench); skipped"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/photos"

# Photo i gets 2 + 10 * i / (photos - 1) megapixels, from original i mod count.
echo "batch_vs_peers: preparing $photos photos of 2 to 12 megapixels" >&2
total_mp=0
for ((i = 0; i < photos; i++)); do
  src=${originals[i % ${#originals[@]}]}
  pixels=$(( 2000000 + (photos > 1 ? 10000000 * i / (photos - 1) : 0) ))
  convert "$src" -resize "${pixels}@" -quality 92 "$work/photos/p$(printf %03d "$i").jpg"
  total_mp=$(( total_mp + pixels / 1000000 ))
done
list=("$work"/photos/*.jpg)

# Best wall-clock seconds of $runs runs; the output folder is emptied first.
wall() {
  local out=$1; shift
  local best="" t
  for ((r = 0; r < runs; r++)); do
    rm -rf "$out"; mkdir -p "$out"
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo "batch_vs_peers: failed: $*" >&2; }
    end=$(date +%s.%N)
    t=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }')
    if [[ -z "$best" ]] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

vips_each() {
  local type=$1 out=$2 f base
  for f in "${list[@]}"; do
    base=$(basename "$f" .jpg)
    case $type in
      jpg) vips copy "$f" "$out/$base.jpg[Q=75,optimize_coding,interlace]" ;;
      gif) vips gifsave "$f" "$out/$base.gif" --dither 0 ;;
      png) vips pngsave "$f" "$out/$base.png" --compression 7 --filter paeth ;;
      tif) vips colourspace "$f" "$out/$base.v" b-w &&
           vips tiffsave "$out/$base.v" "$out/$base.tif" --compression packbits --bitdepth 1 \
             --xres 11.811 --yres 11.811 && rm -f "$out/$base.v" ;;
    esac
  done
}

magick_all() {
  local type=$1 out=$2
  case $type in
    jpg) mogrify -path "$out" -format jpg -quality 75 -interlace JPEG \
           -define jpeg:optimize-coding=true "${list[@]}" ;;
    gif) mogrify -path "$out" -format gif -dither None -colors 256 "${list[@]}" ;;
    png) mogrify -path "$out" -format png -define png:compression-level=7 \
           -define png:compression-filter=4 -define png:color-type=2 "${list[@]}" ;;
    tif) mogrify -path "$out" -format tif -colorspace gray -threshold 50% -type bilevel \
           -compress RLE -density 300 -units PixelsPerInch "${list[@]}" ;;
  esac
}

printf "%d photos, %d megapixels in all; wall-clock seconds (best of %d)\n" \
  "$photos" "$total_mp" "$runs"
printf "%-4s %9s %9s %9s %9s   %-28s %s\n" type "pvx -j1" "pvx -j2" magick vips \
  "speed vs magick (j1, j2)" "speed vs vips (j1, j2)"
status=0
for type in jpg gif png tif; do
  j1=$(wall "$work/o1" "$cli" -t "$type" -j 1 "${list[@]}" -o "$work/o1")
  j2=$(wall "$work/o2" "$cli" -t "$type" -j 2 "${list[@]}" -o "$work/o2")
  im=$(wall "$work/im" magick_all "$type" "$work/im")
  vp=$(wall "$work/vp" vips_each "$type" "$work/vp")
  r=$(awk -v a="$j1" -v b="$j2" -v m="$im" -v v="$vp" \
      'BEGIN { printf "%5.2fx %5.2fx                  %5.2fx %5.2fx", m/a, m/b, v/a, v/b }')
  printf "%-4s %9s %9s %9s %9s   %s\n" "$type" "$j1" "$j2" "$im" "$vp" "$r"
  # Targets: ahead of ImageMagick on every type (-j 1), within 1.5x of libvips on JPG.
  if awk -v a="$j1" -v m="$im" 'BEGIN { exit !(a > m) }'; then
    echo "  target missed: slower than ImageMagick on $type"; status=1
  fi
  if [[ $type == jpg ]] && awk -v a="$j1" -v v="$vp" 'BEGIN { exit !(a > 1.5 * v) }'; then
    echo "  target missed: more than 1.5x libvips on jpg"; status=1
  fi
done
echo "(a ratio above 1 means plumvex is faster)"
exit $status
