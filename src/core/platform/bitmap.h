#pragma once
// The device bitmap: the one picture type that readers, views, the colour
// reduction and the writers hand to each other.
//
// Layout (the in-memory form of a bottom-up BMP, so that a pixel graphic can be
// loaded from or saved to it with one block copy):
//  - depth 1, 4, 8 or 24 bits per pixel;
//  - every row padded to a multiple of 4 bytes (RowStride());
//  - rows stored bottom-up: Row(0) is the top row but lies last in Bits();
//  - 1-bit: pixel x is bit (7 - x % 8) of byte x / 8; 4-bit: even x in the high
//    nibble; 8-bit: one byte; 24-bit: blue, green, red;
//  - a colour table of up to 256 TColor entries (only meaningful below 24 bits).
//
// A bitmap is a value: copying copies the pixels. An empty bitmap has width or
// height 0 and no pixels.
//
// Transparency: a 24-bit picture read from a file with any pixel that is not
// fully opaque also carries an alpha plane, the straight (not premultiplied)
// colour and alpha of every pixel: 4 bytes blue, green, red, alpha, rows
// top-down without padding. The 24-bit rows keep holding the same picture
// composited over the reader's background, so every consumer that knows
// nothing of transparency sees it as before; an opaque picture carries no
// plane at all. Operations that build a new bitmap drop the plane unless they
// say they keep it (the edits do).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/platform/color.h"
#include "core/platform/pixel_memory.h"

namespace plumvex {

// The largest picture any reader or operation accepts: 2^28 pixels.
constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 28;

// A device bitmap: width, height, depth, colour table and padded pixel rows.
class TBitmap {
 public:
  TBitmap() = default;
  // Allocates a zero-filled picture. Throws EInvalidGraphic for a depth other
  // than 1, 4, 8 or 24, negative sizes, or more than kMaxPixels pixels.
  TBitmap(int width, int height, int bitsPerPixel);
  // Allocates a picture whose pixel bytes are left unset, for decoders and
  // copies that write every pixel of every row at once: clearing 36 MB only to
  // overwrite it costs as much as a fast decode's own work. The row padding
  // is zeroed all the same, since writers and files may see it. Same checks
  // and exceptions as the constructor.
  static TBitmap Uninitialized(int width, int height, int bitsPerPixel);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bits_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Bytes per row including the padding to 4 bytes.
  std::size_t RowStride() const { return stride_; }
  static std::size_t RowStrideFor(int width, int bitsPerPixel);

  // Row y counted from the top.
  std::uint8_t* Row(int y) { return bits_data_.data() + stride_ * std::size_t(height_ - 1 - y); }
  const std::uint8_t* Row(int y) const {
    return bits_data_.data() + stride_ * std::size_t(height_ - 1 - y);
  }
  // The whole pixel block, bottom row first (RowStride() * Height() bytes).
  std::uint8_t* Bits() { return bits_data_.data(); }
  const std::uint8_t* Bits() const { return bits_data_.data(); }
  std::size_t ImageSize() const { return bits_data_.size(); }

  // Colour table (TColor 00BBGGRR), at most 256 entries.
  std::vector<TColor>& Palette() { return palette_; }
  const std::vector<TColor>& Palette() const { return palette_; }

  // Colour of one pixel (palette lookup below 24 bits; an index outside the
  // table gives black). No bounds check beyond the debug assert.
  TColor PixelColor(int x, int y) const;
  // Sets one 24-bit pixel. Only valid for 24-bit bitmaps.
  void SetPixelColor(int x, int y, TColor c);
  // Palette index of one pixel of a 1-, 4- or 8-bit bitmap.
  int PixelIndex(int x, int y) const;
  void SetPixelIndex(int x, int y, int index);

  // Whether the picture carries an alpha plane (see the top of this file).
  bool HasAlpha() const { return !alpha_.empty(); }
  // Gives a 24-bit picture an alpha plane whose bytes are left unset, for
  // the caller to fill every row. Throws EInvalidGraphic for another depth.
  void AddAlphaPlane();
  // Drops the alpha plane: the picture is its composited 24-bit rows.
  void RemoveAlphaPlane();
  // Row y of the alpha plane counted from the top, Width() * 4 bytes blue,
  // green, red, alpha. Only valid while HasAlpha().
  std::uint8_t* AlphaRow(int y) { return alpha_.data() + std::size_t(width_) * 4 * std::size_t(y); }
  const std::uint8_t* AlphaRow(int y) const {
    return alpha_.data() + std::size_t(width_) * 4 * std::size_t(y);
  }
  // Drops the plane when every pixel's alpha is 255, so that an opaque
  // picture carries none; true when a plane is left.
  bool RemoveAlphaPlaneIfOpaque();

  friend bool operator==(const TBitmap&, const TBitmap&) = default;

 private:
  struct TUninitializedTag {};
  TBitmap(int width, int height, int bitsPerPixel, TUninitializedTag);

  int width_ = 0;
  int height_ = 0;
  int bits_ = 24;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t, TPixelAllocator<std::uint8_t>> bits_data_;
  std::vector<TColor> palette_;
  std::vector<std::uint8_t, TPixelAllocator<std::uint8_t>> alpha_;
};

// A 24-bit copy of any bitmap (the expansion applied to 1-bit pictures after
// opening). A 24-bit input is returned unchanged.
TBitmap ToTrueColor(const TBitmap& source);

}  // namespace plumvex
