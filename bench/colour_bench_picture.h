#pragma once
// The 12-megapixel picture the colour-reduction benchmarks work on: the centre
// 4000 x 3000 of a photo from Debian's mate-backgrounds when that package is
// installed, otherwise a generated photo-like picture (smooth shading, fine
// texture and noise, so that it has tens of thousands of distinct colours).
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/colour/pixel_graphic.h"
#include "core/platform/image_reader.h"

namespace plumvex::bench {

constexpr int kBenchWidth = 4000;
constexpr int kBenchHeight = 3000;

inline std::filesystem::path InstalledBenchPhoto() {
  const std::filesystem::path photo =
      "/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg";
  std::error_code ec;
  return std::filesystem::exists(photo, ec) ? photo : std::filesystem::path();
}

inline void FillGeneratedPicture(TPixelGraphic& pg) {
  std::uint32_t seed = 12345;
  for (int y = 0; y < pg.Height(); ++y) {
    std::uint8_t* row = pg.ScanLine(y);
    for (int x = 0; x < pg.Width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = int(seed >> 28) - 8;
      const double fx = x / double(pg.Width()), fy = y / double(pg.Height());
      const double wave = std::sin(fx * 37.0 + std::sin(fy * 11.0) * 3.0) * 40.0;
      auto channel = [&](double v) {
        const int i = int(v) + noise;
        return std::uint8_t(i < 0 ? 0 : i > 255 ? 255 : i);
      };
      row[3 * x + 2] = channel(60 + 150 * fx + wave);
      row[3 * x + 1] = channel(40 + 170 * fy * (1 - fx) + wave * 0.5);
      row[3 * x + 0] = channel(200 - 140 * fy + std::cos(fy * 23.0 + fx * 5.0) * 30.0);
    }
  }
}

// The bench picture as a 24-bit pixel graphic; `source` says where it came from.
inline std::unique_ptr<TPixelGraphic> LoadBenchPicture(std::string* source = nullptr) {
  auto pg = std::make_unique<TPixelGraphic>();
  pg->SetSizeAndFormat(kBenchWidth, kBenchHeight, bc24Bit);
  const auto photo = InstalledBenchPhoto();
  if (!photo.empty()) {
    try {
      TIOParamsVals params;
      const TBitmap full = ToTrueColor(ReadImageFile(photo, params));
      if (full.Width() >= kBenchWidth && full.Height() >= kBenchHeight) {
        const int left = (full.Width() - kBenchWidth) / 2, top = (full.Height() - kBenchHeight) / 2;
        for (int y = 0; y < kBenchHeight; ++y)
          std::copy_n(full.Row(top + y) + 3 * left, 3 * kBenchWidth, pg->ScanLine(y));
        if (source) *source = photo.filename().string() + " (centre 4000x3000)";
        return pg;
      }
    } catch (const std::exception&) {
      // Fall through to the generated picture.
    }
  }
  FillGeneratedPicture(*pg);
  if (source) *source = "generated 4000x3000";
  return pg;
}

}  // namespace plumvex::bench
