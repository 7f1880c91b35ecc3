/*
 * Fills a 24-bit bitmap with a colour gradient and a wave, then saves it through the image I/O
 * object with JPEG settings applied first.
 */
#include "cli/sample_picture.h"

#include <cmath>

#include "core/pipelines/jpeg_pipeline.h"
#include "core/pipelines/save_by_extension.h"
#include "core/platform/errors.h"
#include "core/platform/image_io.h"

namespace plumvex::cli {

TBitmap MakeSamplePicture(int width, int height) {
  TBitmap b(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // fx and fy run from 0 to just under 1, so red rises across, green rises down, and blue
      // follows a sine-cosine wave between 0 and 255.
      const double fx = double(x) / width, fy = double(y) / height;
      const double wave = 0.5 + 0.5 * std::sin(fx * 18.0) * std::cos(fy * 12.0);
      b.SetPixelColor(x, y, RGB(std::uint8_t(255 * fx), std::uint8_t(255 * fy),
                                std::uint8_t(255 * wave)));
    }
  return b;
}

void WriteSamplePicture(const std::filesystem::path& path, int width, int height) {
  TBitmap picture = MakeSamplePicture(width, height);
  TImageEnIO io;
  io.AttachBitmap(&picture);
  TCompressionSettings best;
  best.JPG_quality = 100;
  best.JPG_smooth = 0;
  // Set before the save, which picks the format by extension; a .jpg name is written at quality
  // 100 without smoothing.
  ApplyJpegSettings(best, io.Params);
  // A false result is reported as a name whose extension cannot be saved.
  if (!SaveImageFile(io, path))
    throw EFileError("Cannot write " + path.string() + ": use a .png or .jpg name");
}

}  // namespace plumvex::cli
