#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/edit/resample.h"
#include "core/platform/errors.h"

namespace plumvex {

namespace {

// Source index under the centre of each of `target` cells spread over `source`.
std::vector<int> NearestIndexes(int source, int target) {
  std::vector<int> index(std::size_t(target), 0);
  for (int i = 0; i < target; ++i)
    index[std::size_t(i)] = int((std::int64_t(2 * std::int64_t(i) + 1) * source) / (2 * std::int64_t(target)));
  return index;
}

}  // namespace

TBitmap StretchPlain(const TBitmap& source, int width, int height) {
  const int bits = source.BitsPerPixel();
  TBitmap out(width, height, bits);
  out.Palette() = source.Palette();
  if (source.Empty() || out.Empty()) return out;
  const std::vector<int> xs = NearestIndexes(source.Width(), width);
  const std::vector<int> ys = NearestIndexes(source.Height(), height);
  for (int y = 0; y < height; ++y) {
    const int sy = ys[std::size_t(y)];
    if (y > 0 && sy == ys[std::size_t(y) - 1]) {
      std::memcpy(out.Row(y), out.Row(y - 1), out.RowStride());
      continue;
    }
    const std::uint8_t* src = source.Row(sy);
    std::uint8_t* dst = out.Row(y);
    if (bits == 24) {
      for (int x = 0; x < width; ++x, dst += 3) std::memcpy(dst, src + std::size_t(xs[std::size_t(x)]) * 3, 3);
    } else if (bits == 8) {
      for (int x = 0; x < width; ++x) dst[x] = src[xs[std::size_t(x)]];
    } else {
      for (int x = 0; x < width; ++x) out.SetPixelIndex(x, y, source.PixelIndex(xs[std::size_t(x)], sy));
    }
  }
  if (source.HasAlpha()) {
    out.AddAlphaPlane();
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* src = source.AlphaRow(ys[std::size_t(y)]);
      std::uint8_t* dst = out.AlphaRow(y);
      for (int x = 0; x < width; ++x) std::memcpy(dst + 4 * std::size_t(x), src + std::size_t(xs[std::size_t(x)]) * 4, 4);
    }
  }
  return out;
}

TBitmap ResamplePicture(const TBitmap& source, int width, int height, TResampleQuality quality) {
  if (width < 1 || height < 1)
    throw EInvalidGraphic("Invalid picture size " + std::to_string(width) + "x" +
                          std::to_string(height));
  if (quality == TResampleQuality::rqNormal || source.BitsPerPixel() == 1)
    return StretchPlain(source, width, height);
  return ResampleLanczos3(source, width, height);
}

}  // namespace plumvex
