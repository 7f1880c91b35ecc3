#!/usr/bin/env bash
# One table: plumvex-cli against a peer tool for each result type, with the
# same settings on the same picture, and the peak memory of all four results.
#
#   GIF 256 dithered    convert IN -dither FloydSteinberg -colors 256 OUT.gif
#   GIF 256 plain       convert IN +dither -colors 256 OUT.gif
#   JPG                 cjpeg -quality 75 -smooth 10 -dct float -optimize -progressive
#   PNG lossless        pnmtopng -paeth -compression 7 (zlib 7, Paeth, 8-bit RGB: our settings;
#                       ImageMagick's "-quality 74" writes unfiltered rows, a file about
#                       40 % larger made in a quarter of the time, so it is no like peer)
#   TIF Group 4         convert IN -colorspace gray -threshold 50% -type bilevel -compress Group4
#   batch JPG -j 2      one vips jpegsave process per photo (its command-line form)
#   batch JPG -j 1      djpeg piped into cjpeg per photo, with our settings
#   batch JPG 4 shards  four plumvex-cli --shard K/4 workers against one -j 2 run
#                       (the cost of running as a worker, not a peer)
#
# Times are CPU seconds (user + system) of whole processes, ours and the
# peer's run alternately, best of RUNS (default 3; the short JPG row three
# times as many): CPU time holds still on a machine that others share, wall
# time does not. ImageMagick and libvips run on one thread; plumvex with -j 1
# except the first batch row. A ratio is ours divided by the peer's, so below
# 1 means plumvex is faster.
#
# The picture is the largest photo file under /usr/share/backgrounds resized to
# 5120 x 2880 (14.7 megapixels), as a PPM so that no decoder speed counts;
# the batch uses PHOTOS (default 60) photos of 2 to 12 megapixels. Peak
# memory is the largest resident set of `plumvex-cli -j 1` making all four
# results of one picture, per pixel, for that photo and for the photo scaled
# to 100 megapixels (BIG=0 leaves the latter out). Last, the window's
# open-to-four-results time against the CLI's and the window's peak memory.
# Usage: bench/peer_table.sh BENCH_BUILD_FOLDER
set -uo pipefail
build=${1:-build-bench}
runs=${RUNS:-3}
photos=${PHOTOS:-60}
big=${BIG:-1}
cli="$build/src/cli/plumvex-cli"
[[ -x "$cli" ]] || { echo "peer_table: $cli not built" >&2; exit 1; }
export OMP_NUM_THREADS=1 MAGICK_THREAD_LIMIT=1 VIPS_CONCURRENCY=1 SOURCE_DATE_EPOCH=0

# ImageMagick's own binary, not a wrapper script that some systems put first
# in PATH (its start-up would count as ImageMagick's time).
magick=""
for candidate in convert-im6.q16 magick convert; do
  if command -v "$candidate" >/dev/null; then magick=$(command -v "$candidate"); break; fi
done
have() { command -v "$1" >/dev/null; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# CPU seconds and peak resident kilobytes of one run: "seconds kilobytes".
# Read from the kernel's accounting of the finished children in microseconds:
# /usr/bin/time rounds to 10 ms, 3 % of a 0.3-second run.
measure() {
  python3 -c '
import resource, subprocess, sys
status = subprocess.call(sys.argv[1:], stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
used = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.4f %d" % (used.ru_utime + used.ru_stime, used.ru_maxrss))
sys.exit(status)' "$@" || echo "peer_table: failed: $*" >&2
}
# Best CPU seconds of ours and the peer's, run alternately: "ours peer".
alternate() {  # alternate "ours command" "peer command"
  local ours="" peer="" t
  for ((r = 0; r < runs; r++)); do
    t=$(measure bash -c "$1" | cut -d' ' -f1)
    if [[ -z "$ours" ]] || awk -v t="$t" -v b="$ours" 'BEGIN { exit !(t < b) }'; then ours=$t; fi
    t=$(measure bash -c "$2" | cut -d' ' -f1)
    if [[ -z "$peer" ]] || awk -v t="$t" -v b="$peer" 'BEGIN { exit !(t < b) }'; then peer=$t; fi
  done
  echo "$ours $peer"
}
row() {  # row LABEL PEER_NAME "ours peer" GOAL
  local label=$1 name=$2 goal=$4 ours peer
  read -r ours peer <<<"$3"
  printf '%-24s %8.3f   %-22s %8.3f   %6.2f   %s\n' "$label" "$ours" "$name" "$peer" \
    "$(awk -v a="$ours" -v b="$peer" 'BEGIN { print (b > 0 ? a / b : 0) }')" "$goal"
}
missing() { printf '%-24s %8s   %-22s %8s   %6s   %s\n' "$1" "-" "$2" "-" "n/a" "$3"; }

# The photo.
source=$(find /usr/share/backgrounds -iname '*.jpg' -printf '%s %p\n' 2>/dev/null | sort -n | tail -n 1 |
  cut -d' ' -f2-)
if [[ -n "$source" && -n "$magick" ]]; then
  "$magick" "$source" -resize '5120x2880!' "$work/photo.ppm"
else
  echo "peer_table: no photo under /usr/share/backgrounds or no ImageMagick; using a generated picture" >&2
  "$cli" --make-sample "$work/sample.jpg" --sample-size 5120x2880 >/dev/null
  djpeg -pnm "$work/sample.jpg" >"$work/photo.ppm"
fi
photo="$work/photo.ppm"
pixels=$((5120 * 2880))
out="$work/out"
mkdir -p "$out"

echo "plumvex-cli against peers: CPU seconds (user + system), best of $runs, alternating runs;"
echo "ratio = ours / peer (below 1: plumvex is faster). Shared machines make even CPU time vary by a few percent."
printf '%-24s %8s   %-22s %8s   %6s   %s\n' "result" "ours" "peer" "peer" "ratio" "goal"

if [[ -n "$magick" ]]; then
  row "GIF 256 dithered" "ImageMagick convert" \
    "$(alternate "'$cli' -j 1 '$photo' -o '$out' -t gif --gif-colors 256 --gif-dither --no-quality" \
                 "'$magick' '$photo' -dither FloydSteinberg -colors 256 '$work/im.gif'")" "<= 0.20"
  row "GIF 256 plain" "ImageMagick convert" \
    "$(alternate "'$cli' -j 1 '$photo' -o '$out' -t gif --gif-colors 256 --no-gif-dither --no-quality" \
                 "'$magick' '$photo' +dither -colors 256 '$work/im.gif'")" "faster"
else
  missing "GIF 256 dithered" "ImageMagick (missing)" "<= 0.20"
  missing "GIF 256 plain" "ImageMagick (missing)" "faster"
fi
if have cjpeg; then
  row "JPG q75 progressive" "cjpeg" \
    "$(runs=$((runs * 3)) alternate "'$cli' -j 1 '$photo' -o '$out' -t jpg --jpg-quality 75 --jpg-smooth 10 --progressive --no-quality" \
                 "cjpeg -quality 75 -smooth 10 -dct float -optimize -progressive '$photo' > '$work/cjpeg.jpg'")" "<= 1.03"
else
  missing "JPG q75 progressive" "cjpeg (missing)" "<= 1.03"
fi
if have pnmtopng; then
  row "PNG lossless" "pnmtopng" \
    "$(alternate "'$cli' -j 1 '$photo' -o '$out' -t png --png-lossless --no-quality" \
                 "pnmtopng -paeth -compression 7 '$photo' > '$work/pnm.png'")" "<= 1.00"
else
  missing "PNG lossless" "pnmtopng (missing)" "<= 1.00"
fi
if [[ -n "$magick" ]]; then
  row "TIF Group 4" "ImageMagick convert" \
    "$(alternate "'$cli' -j 1 '$photo' -o '$out' -t tif --tif-compression g4 --tif-bw --no-quality" \
                 "'$magick' '$photo' -colorspace gray -threshold 50% -type bilevel -compress Group4 '$work/im.tif'")" "<= 0.10"
else
  missing "TIF Group 4" "ImageMagick (missing)" "<= 0.10"
fi

# The batch: photos of 2 to 12 megapixels as JPEG files.
mapfile -t originals < <(find /usr/share/backgrounds -type f -iname '*.jpg' 2>/dev/null | sort)
if have vips && [[ -n "$magick" && ${#originals[@]} -gt 0 ]]; then
  mkdir -p "$work/photos"
  for ((i = 0; i < photos; i++)); do
    want=$((2000000 + (photos > 1 ? 10000000 * i / (photos - 1) : 0)))
    "$magick" "${originals[i % ${#originals[@]}]}" -resize "${want}@" -quality 92 \
      "$work/photos/p$(printf %03d "$i").jpg"
  done
  cat >"$work/vips_each.sh" <<'EOF'
for f in "$1"/photos/*.jpg; do
  vips jpegsave "$f" "$1/vp/$(basename "$f")" --Q 75 --optimize-coding --interlace
done
EOF
  mkdir -p "$work/vp"
  # Like for like with --no-quality (libvips measures nothing); the default
  # also reads every result back for its SSIM.
  row "batch JPG $photos photos -j 2" "vips, a process a file" \
    "$(alternate "'$cli' -j 2 '$work'/photos/*.jpg -o '$out/batch' -t jpg --no-quality" \
                 "bash '$work/vips_each.sh' '$work'")" "<= 0.38"
  row "  the same with SSIM" "vips, a process a file" \
    "$(alternate "'$cli' -j 2 '$work'/photos/*.jpg -o '$out/batch' -t jpg" \
                 "bash '$work/vips_each.sh' '$work'")" "-"
  # The floor under the batch: libvips writes with the integer DCT and no
  # smoothing, our files use the float DCT and smoothing 10. The same decoder
  # and encoder with our settings, djpeg piped into cjpeg per photo, is the
  # like-for-like peer.
  if have cjpeg && have djpeg; then
    cat >"$work/cjpeg_each.sh" <<'EOF'
for f in "$1"/photos/*.jpg; do
  djpeg -pnm "$f" | cjpeg -quality 75 -smooth 10 -dct float -optimize -progressive >"$1/cj.jpg"
done
EOF
    row "batch JPG -j 1" "djpeg | cjpeg a file" \
      "$(alternate "'$cli' -j 1 '$work'/photos/*.jpg -o '$out/batch' -t jpg --no-quality" \
                   "bash '$work/cjpeg_each.sh' '$work'")" "<= 1.00"
  fi
  # Sharding's own cost: the same photos as four --shard K/4 workers (one
  # thread each, all four started at once on the two cores, as a job engine
  # would) against one -j 2 run. Each worker expands and sorts the whole list
  # and starts its own process; the rest is the same work split four ways.
  cat >"$work/shards.sh" <<EOF
for k in 1 2 3 4; do
  '$cli' -j 1 --shard \$k/4 '$work'/photos/*.jpg -o '$out/shards' -t jpg --no-quality &
done
wait
EOF
  row "batch JPG 4 shards" "one run, -j 2" \
    "$(alternate "bash '$work/shards.sh'" \
                 "'$cli' -j 2 '$work'/photos/*.jpg -o '$out/batch' -t jpg --no-quality")" "<= 1.05"
else
  missing "batch JPG -j 2" "vips (missing)" "<= 0.38"
fi

# Peak memory of all four results of one picture, per pixel.
peak() {  # peak PICTURE PIXELS -> bytes per pixel
  local kb
  kb=$(measure "$cli" -j 1 "$1" -o "$out/four" | cut -d' ' -f2)
  awk -v k="$kb" -v p="$2" 'BEGIN { printf "%.1f", k * 1024 / p }'
}
printf '%-24s %8s   %-22s %8s   %6s   %s\n' "peak, four results" "$(peak "$photo" "$pixels")" \
  "bytes per pixel, 14.7 MP" "" "" "<= 10"
if [[ "$big" != 0 ]]; then
  # The photo scaled to 100 megapixels (libvips: ImageMagick's default limits
  # refuse a picture this large), else a generated one.
  if [[ -n "$source" ]] && have vips; then
    VIPS_CONCURRENCY=1 vips resize "$source" "$work/big.jpg[Q=92]" \
      "$(awk -v w="$(vipsheader -f width "$source")" 'BEGIN { print 12000 / w }')" \
      --vscale "$(awk -v h="$(vipsheader -f height "$source")" 'BEGIN { print 8334 / h }')"
  fi
  bigpixels=$((12000 * 8334))
  if [[ -s "$work/big.jpg" ]]; then
    bigpixels=$(($(vipsheader -f width "$work/big.jpg") * $(vipsheader -f height "$work/big.jpg")))
  else
    "$cli" --make-sample "$work/big.jpg" --sample-size 12000x8334 >/dev/null
  fi
  printf '%-24s %8s   %-22s %8s   %6s   %s\n' "peak, four results" \
    "$(peak "$work/big.jpg" "$bigpixels")" "bytes per pixel, 100 MP" "" "" "<= 10"
fi
# The window: wall seconds from its open command to the fourth result against
# plumvex-cli -j 1 making the same four files of the same photo (the window's
# own benchmark, bench/window_open_timing, best of RUNS alternating runs), and
# the window process's peak memory per pixel meanwhile. On $DISPLAY when set,
# else on a virtual X server, else offscreen.
timing="$build/bench/window_open_timing"
window() {
  if [[ -n "${DISPLAY:-}" ]]; then QT_QPA_PLATFORM=xcb "$@"
  elif have xvfb-run; then QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  else QT_QPA_PLATFORM=offscreen "$@"; fi
}
if [[ -x "$timing" ]]; then
  window "$timing" "$cli" "$photo" --runs "$runs" >"$work/window" 2>/dev/null || true
  # "photo  window s  cli s  ratio | ..." then "window peak resident set: N KB"
  read -r _ wsec csec _ < <(awk 'NR == 2' "$work/window")
  wkb=$(awk '/window peak resident set/ { print $(NF - 1) }' "$work/window")
fi
if [[ -n "${wsec:-}" && -n "${csec:-}" ]]; then
  row "window vs CLI, 4 results" "plumvex-cli -j 1 (wall)" "$wsec $csec" ""
else
  missing "window vs CLI, 4 results" "plumvex-cli -j 1 (wall)" ""
fi
if [[ -n "${wkb:-}" ]]; then
  printf '%-24s %8s   %-22s %8s   %6s   %s\n' "window peak, 4 results" \
    "$(awk -v k="$wkb" -v p="$pixels" 'BEGIN { printf "%.1f", k * 1024 / p }')" \
    "bytes per pixel, 14.7 MP" "" "" "<= 10"
else
  printf '%-24s %8s   %-22s %8s   %6s   %s\n' "window peak, 4 results" "n/a" \
    "bytes per pixel, 14.7 MP" "" "" "<= 10"
fi
# The window's peak on the 100-megapixel picture: one open (a run of a good
# half-minute), its own process, so the 14.7 MP runs do not count.
if [[ "$big" != 0 && -x "$timing" && -s "$work/big.jpg" ]]; then
  window "$timing" "$cli" "$work/big.jpg" --runs 1 >"$work/window-big" 2>/dev/null || true
  bigkb=$(awk '/window peak resident set/ { print $(NF - 1) }' "$work/window-big")
  printf '%-24s %8s   %-22s %8s   %6s   %s\n' "window peak, 4 results" \
    "$(awk -v k="${bigkb:-0}" -v p="$bigpixels" 'BEGIN { printf k ? "%.1f" : "n/a", k * 1024 / p }')" \
    "bytes per pixel, 100 MP" "" "" "<= 10"
fi
# The quality figure in the window: the fastest result (TIF) is created and
# shown with its SSIM measured on a thread of its own; the row gives the
# creation's milliseconds on the window's thread and, as "peer", how much
# later the figure arrives (bench/window_figure_timing).
figure_timing="$build/bench/window_figure_timing"
if [[ -x "$figure_timing" ]]; then
  window "$figure_timing" "$photo" --runs "$runs" >"$work/figure" 2>/dev/null || true
  created=$(awk '/created and shown/ { print $(NF - 1) }' "$work/figure")
  later=$(awk '/shown after the result/ { print $(NF - 1) }' "$work/figure")
fi
if [[ -n "${created:-}" && -n "${later:-}" ]]; then
  printf '%-24s %8s   %-22s %8s   %6s   %s\n' "window TIF + SSIM, ms" "$created" \
    "figure shown later, ms" "$later" "" "creation not held up"
else
  missing "window TIF + SSIM, ms" "window_figure_timing" "creation not held up"
fi
