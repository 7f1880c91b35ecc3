#!/usr/bin/env bash
# The table the AVIF defaults are chosen from: file size and encode time of a
# few mate-backgrounds photos, each scaled to 1600 pixels wide (about 1.6 MP),
# with aom at speeds 4 to 9 and rav1e at speeds 4 to 9 when this libavif offers
# it, at quality 60 (quantizer 25) and 4:2:0, as the AVIF writer encodes them.
# Time is the best of $RUNS wall-clock encodes on $THREADS threads.
# Usage: bench/avif_speed_table.sh BUILD_FOLDER
set -euo pipefail
build=${1:-build-bench}
driver="$build/bench/avif_codec_driver"
[[ -x "$driver" ]] || { echo "avif_speed_table: $driver not built" >&2; exit 1; }
photos=()
for name in Storm Garden LadyBird RainDrops Dune; do
  found=$(find /usr/share/backgrounds/mate -name "$name.jpg" 2>/dev/null | head -n 1 || true)
  [[ -n "$found" ]] && photos+=("$found")
done
if (( ${#photos[@]} == 0 )); then
  echo "avif_speed_table: no mate-backgrounds photo (scripts/install-deps --bench installs it); skipped"
  exit 0
fi
command -v convert >/dev/null || { echo "avif_speed_table: ImageMagick missing; skipped"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=${RUNS:-2}
threads=${THREADS:-2}
quality=${QUALITY:-60}

printf '%-10s' "codec/s"
for photo in "${photos[@]}"; do
  name=$(basename "$photo" .jpg)
  # An even height: some encoders refuse odd 4:2:0 planes.
  convert "$photo" -resize 1600x -crop 1600x1000+0+0 +repage "$work/$name.png"
  printf ' %20s' "$name"
done
printf ' %22s\n' "total"

for codec in aom rav1e; do
  for speed in 4 5 6 7 8 9; do
    line=$(printf '%-10s' "$codec/$speed")
    total_bytes=0 total_seconds=0 available=1
    for photo in "${photos[@]}"; do
      name=$(basename "$photo" .jpg)
      best=""
      bytes=0
      for ((i = 0; i < runs; i++)); do
        read -r bytes seconds < <("$driver" "$work/$name.png" "$codec" "$speed" "$quality" "$threads") || true
        if [[ $bytes == unavailable ]]; then available=0; break; fi
        best=$(awk -v a="$best" -v b="$seconds" 'BEGIN { print (a == "" || b < a) ? b : a }')
      done
      (( available )) || break
      line+=$(printf ' %10d B %6.2f s' "$bytes" "$best")
      total_bytes=$((total_bytes + bytes))
      total_seconds=$(awk -v a="$total_seconds" -v b="$best" 'BEGIN { print a + b }')
    done
    if (( ! available )); then
      echo "$codec: not offered by this libavif"
      break
    fi
    printf '%s %10d B %7.2f s\n' "$line" "$total_bytes" "$total_seconds"
  done
done
