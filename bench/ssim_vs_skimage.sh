#!/usr/bin/env bash
# Checks our SSIM and PSNR against scikit-image on real pictures: for each
# picture and setting, quality_driver makes the result with our own encoder,
# prints our figures and writes the two pictures it compared; scikit-image's
# structural_similarity (Gaussian weights, sigma 1.5, population covariance,
# data range 255) on Y = 0.299 R + 0.587 G + 0.114 B and its PSNR over all
# samples must agree to 1e-3.
#
# Usage: bench/ssim_vs_skimage.sh [bench-build-folder]
# Skips (exit 0) when scikit-image or the pictures are missing
# (scripts/install-deps --bench installs both).
set -uo pipefail
build=${1:-build-bench}
driver="$build/bench/quality_driver"
photos=/usr/share/backgrounds/mate
[[ -x "$driver" ]] || { echo "ssim_vs_skimage: build $driver first (make bench)"; exit 1; }
[[ -d "$photos" ]] || { echo "ssim_vs_skimage: skipped, no photos in $photos"; exit 0; }

# Debian's scikit-image lives with the system interpreter, which a user's own
# python3 earlier on the PATH may not see.
python=""
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c "import skimage" 2>/dev/null; then python=$candidate; break; fi
done
[[ -n "$python" ]] || { echo "ssim_vs_skimage: skipped, scikit-image not installed"; exit 0; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Photos of different kinds, and one smooth drawing stored as PNG. (The
# package's transparent PNGs are left out: over the white background they
# read as a plain white page.)
pictures=(
  nature/Storm.jpg
  nature/LadyBird.jpg
  nature/Wood.jpg
  abstract/Elephants_3840x2160.jpg
  desktop/Ubuntu-Mate-Warm-no-logo.png
)
# JPEG qualities high to low, and GIF results of 256 and 16 colours (read
# back as palette pictures).
settings=(jpg:90 jpg:50 jpg:10 gif:7 gif:3)

status=0
printf "%-34s %-7s %10s %10s %9s %8s %8s %7s\n" picture setting ssim skimage delta psnr skimage delta
for picture in "${pictures[@]}"; do
  [[ -f "$photos/$picture" ]] || continue
  for setting in "${settings[@]}"; do
    ours=$("$driver" "$photos/$picture" "$setting" "$work") || { status=1; continue; }
    "$python" - "$work" "$picture" "$setting" $ours <<'EOF' || status=1
import sys
import numpy as np
from skimage.metrics import structural_similarity

def read_ppm(path):
    with open(path, 'rb') as f:
        data = f.read()
    header = data.split(maxsplit=4)
    w, h = int(header[1]), int(header[2])
    pixels = np.frombuffer(header[4], dtype=np.uint8, count=w * h * 3)
    return pixels.reshape(h, w, 3).astype(np.float64)

folder, picture, setting, ssim, psnr = sys.argv[1:6]
a = read_ppm(folder + '/original.ppm')
b = read_ppm(folder + '/result.ppm')
luma = lambda p: 0.299 * p[..., 0] + 0.587 * p[..., 1] + 0.114 * p[..., 2]
ref = structural_similarity(luma(a), luma(b), gaussian_weights=True, sigma=1.5,
                            use_sample_covariance=False, data_range=255)
mse = np.mean((a - b) ** 2)
ref_psnr = float('inf') if mse == 0 else 10 * np.log10(255.0 ** 2 / mse)
d_ssim = abs(float(ssim) - ref)
d_psnr = 0.0 if mse == 0 else abs(float(psnr) - ref_psnr)
print("%-34s %-7s %10.6f %10.6f %9.2e %8.3f %8.3f %7.1e" %
      (picture, setting, float(ssim), ref, d_ssim, float(psnr), ref_psnr, d_psnr))
sys.exit(0 if d_ssim <= 1e-3 and d_psnr <= 1e-3 else 1)
EOF
  done
done
[[ $status -eq 0 ]] && echo "ssim_vs_skimage: all within 1e-3" || echo "ssim_vs_skimage: FAILED"
exit $status
