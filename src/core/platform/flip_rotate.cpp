#include "core/platform/flip_rotate.h"

#include <algorithm>
#include <cstring>

namespace plumvex {

namespace {

// A blank picture of the same depth and colour table, `width` by `height`.
TBitmap SameKind(const TBitmap& source, int width, int height) {
  TBitmap out = TBitmap::Uninitialized(width, height, source.BitsPerPixel());
  out.Palette() = source.Palette();
  return out;
}

struct TPoint { int x, y; };

// Gives `out` the alpha plane of `source` moved as its pixels were: pixel
// (dx, dy) of `out` takes pixel sourceOf(dx, dy). Walks in tiles so that a
// quarter turn's column reads stay in cache.
template <typename SourceOf>
void MoveAlphaPlane(const TBitmap& source, TBitmap& out, SourceOf sourceOf) {
  if (!source.HasAlpha()) return;
  out.AddAlphaPlane();
  constexpr int kTile = 64;
  const int dw = out.Width();
  const int dh = out.Height();
  for (int ty = 0; ty < dh; ty += kTile) {
    const int yEnd = std::min(dh, ty + kTile);
    for (int tx = 0; tx < dw; tx += kTile) {
      const int xEnd = std::min(dw, tx + kTile);
      for (int dy = ty; dy < yEnd; ++dy) {
        std::uint8_t* dst = out.AlphaRow(dy) + std::size_t(tx) * 4;
        for (int dx = tx; dx < xEnd; ++dx, dst += 4) {
          const TPoint from = sourceOf(dx, dy);
          std::memcpy(dst, source.AlphaRow(from.y) + std::size_t(from.x) * 4, 4);
        }
      }
    }
  }
}

}  // namespace

TBitmap FlipHorizontal(const TBitmap& source) {
  const int w = source.Width();
  const int h = source.Height();
  if (source.BitsPerPixel() < 8) {
    // Sub-byte pixels do not reverse bytewise; go through the indexes. The
    // padding bits of each row must stay zero for the writers.
    TBitmap out(w, h, source.BitsPerPixel());
    out.Palette() = source.Palette();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.SetPixelIndex(w - 1 - x, y, source.PixelIndex(x, y));
    return out;
  }
  TBitmap out = SameKind(source, w, h);
  const int bytes = source.BitsPerPixel() / 8;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = source.Row(y);
    std::uint8_t* dst = out.Row(y) + std::size_t(w - 1) * bytes;
    if (bytes == 3) {
      for (int x = 0; x < w; ++x, src += 3, dst -= 3) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
      }
    } else {
      for (int x = 0; x < w; ++x) *dst-- = *src++;
    }
  }
  MoveAlphaPlane(source, out, [w](int dx, int dy) { return TPoint{w - 1 - dx, dy}; });
  return out;
}

TBitmap FlipVertical(const TBitmap& source) {
  const int h = source.Height();
  TBitmap out = SameKind(source, source.Width(), h);
  // Whole rows move, padding included.
  for (int y = 0; y < h; ++y) std::memcpy(out.Row(h - 1 - y), source.Row(y), source.RowStride());
  MoveAlphaPlane(source, out, [h](int dx, int dy) { return TPoint{dx, h - 1 - dy}; });
  return out;
}

namespace {

// Writes destination pixel (dx, dy) from source pixel src(dx, dy). Walks the
// destination in tiles so that the source column reads stay in cache. Whole-
// byte pixels are copied as bytes; 1- and 4-bit ones go through their
// indexes, which keeps the row padding zero for the writers.
template <typename SourceOf>
TBitmap Turn(const TBitmap& source, SourceOf sourceOf) {
  const int dw = source.Height();
  const int dh = source.Width();
  const int bits = source.BitsPerPixel();
  if (bits < 8) {
    TBitmap out(dw, dh, bits);
    out.Palette() = source.Palette();
    for (int dy = 0; dy < dh; ++dy)
      for (int dx = 0; dx < dw; ++dx) {
        const auto [sx, sy] = sourceOf(dx, dy);
        out.SetPixelIndex(dx, dy, source.PixelIndex(sx, sy));
      }
    return out;
  }
  TBitmap out = SameKind(source, dw, dh);
  const std::size_t bytes = std::size_t(bits / 8);
  constexpr int kTile = 64;
  for (int ty = 0; ty < dh; ty += kTile) {
    const int yEnd = std::min(dh, ty + kTile);
    for (int tx = 0; tx < dw; tx += kTile) {
      const int xEnd = std::min(dw, tx + kTile);
      for (int dy = ty; dy < yEnd; ++dy) {
        std::uint8_t* dst = out.Row(dy) + std::size_t(tx) * bytes;
        for (int dx = tx; dx < xEnd; ++dx, dst += bytes) {
          const auto [sx, sy] = sourceOf(dx, dy);
          const std::uint8_t* src = source.Row(sy) + std::size_t(sx) * bytes;
          if (bytes == 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
          } else {
            dst[0] = src[0];
          }
        }
      }
    }
  }
  MoveAlphaPlane(source, out, sourceOf);
  return out;
}

}  // namespace

TBitmap TurnQuarterCounterClockwise(const TBitmap& source) {
  const int w = source.Width();
  return Turn(source, [w](int dx, int dy) { return TPoint{w - 1 - dy, dx}; });
}

TBitmap TurnQuarterClockwise(const TBitmap& source) {
  const int h = source.Height();
  return Turn(source, [h](int dx, int dy) { return TPoint{dy, h - 1 - dx}; });
}

TBitmap RotateByAngle(const TBitmap& source, int angle) {
  if (source.BitsPerPixel() != 24) return source;
  TBitmap picture = source;
  angle %= 360;
  while (angle > 45) {
    picture = TurnQuarterCounterClockwise(picture);
    angle -= 90;
  }
  while (angle < -45) {
    picture = TurnQuarterClockwise(picture);
    angle += 90;
  }
  return picture;
}

TBitmap Upright(const TBitmap& stored, int orientation) {
  switch (orientation) {
    case 2: return FlipHorizontal(stored);
    case 3: return FlipVertical(FlipHorizontal(stored));
    case 4: return FlipVertical(stored);
    case 5: return FlipHorizontal(TurnQuarterClockwise(stored));
    case 6: return TurnQuarterClockwise(stored);
    case 7: return FlipVertical(TurnQuarterClockwise(stored));
    case 8: return TurnQuarterCounterClockwise(stored);
    default: return stored;
  }
}

}  // namespace plumvex
