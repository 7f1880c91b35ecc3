/*
 * Builds a deterministic 24-bit test picture pixel by pixel from a fixed-seed generator, mixing
 * smooth gradients, a sine ripple, a hard-edged disc and per-pixel noise.
 */
#include "support/fixture_photo.h"

#include <cmath>
#include <cstdint>

namespace plumvex::test {

TBitmap MakePhotoLike(int width, int height) {
  TBitmap picture(width, height, 24);
  // The seed is fixed and local, so each call with the same size yields the same pixels.
  std::uint32_t seed = 2024;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // The top five bits of the generator give 0 to 31, so noise runs from -16 to 15 and is added
      // to all three channels alike.
      const int noise = int(seed >> 27) - 16;
      const double fx = x / double(width), fy = y / double(height);
      // Soft shading, a ripple, and a bright disc with a hard edge.
      const double wave = std::sin(fx * 19.0 + std::sin(fy * 7.0) * 2.0) * 35.0;
      const double dx = fx - 0.6, dy = fy - 0.4;
      // Inside a circle of radius 0.2 (0.2 squared is 0.04) centred at 60% across and 40% down,
      // red and green jump by 70.
      const double disc = dx * dx + dy * dy < 0.04 ? 70.0 : 0.0;
      // Truncates, adds the noise and clamps to 0..255; for example, 250.7 with noise 12 gives 262
      // and is stored as 255.
      auto channel = [&](double v) {
        const int i = int(v) + noise;
        return std::uint8_t(i < 0 ? 0 : i > 255 ? 255 : i);
      };
      picture.SetPixelColor(x, y,
                            RGB(channel(50 + 140 * fx + wave + disc),
                                channel(30 + 160 * fy * (1 - fx) + wave * 0.5 + disc),
                                channel(190 - 120 * fy + std::cos(fy * 17.0 + fx * 4.0) * 25.0)));
    }
  return picture;
}

}  // namespace plumvex::test
