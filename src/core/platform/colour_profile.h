#pragma once
// ICC colour profiles through Little CMS: what kind of profile a picture
// brings, and the conversion of its pixels from that profile to sRGB.
//
// Rendering intent for RGB: relative colorimetric with black point
// compensation. Every colour sRGB can show keeps its exact value, and only
// the colours beyond sRGB's gamut are clipped to its edge; a perceptual
// rendering would move the in-gamut colours too, and the matrix profiles
// photos usually carry (Adobe RGB, Display P3, ProPhoto) have no perceptual
// table, so Little CMS would fall back to colorimetric for them anyway.
//
// For CMYK: perceptual, through the printing profile's AToB0 table as it
// stands. That is how browsers and image viewers show a CMYK JPEG; the
// colorimetric table of a press profile (SWOP, FOGRA) renders the same inks
// visibly different, about 5 levels on average for a photo.
#include <cstdint>
#include <memory>
#include <span>

#include "core/platform/bitmap.h"

namespace plumvex {

// What an embedded profile describes, as far as the program can use it.
enum class TProfileKind {
  pkNone,   // no profile at all
  pkRgb,    // an RGB profile Little CMS can convert from
  pkCmyk,   // a CMYK profile Little CMS can convert from
  pkOther,  // unreadable, or a colour space the program does not convert (grey, Lab ...)
};

// The kind of `profile` (ICC bytes; empty gives pkNone). Never throws for bad bytes.
TProfileKind ProfileKindOf(std::span<const std::uint8_t> profile);

// The pixel layouts a TSrgbTransform reads.
enum class TSourceLayout {
  slBgr,           // 3 bytes blue, green, red (the bitmap's own rows)
  slCmyk,          // 4 bytes of ink amounts, 255 = full ink
  slCmykInverted,  // 4 bytes as Adobe stores them, 255 = no ink
};

// A conversion from one source profile to sRGB, made once and applied row by
// row; its output is always blue-green-red. Not to be shared between threads.
class TSrgbTransform {
 public:
  // The transform from `profile` in `layout`, or nullptr when the profile
  // cannot be used for that layout (wrong colour space, unreadable).
  static std::unique_ptr<TSrgbTransform> Make(std::span<const std::uint8_t> profile,
                                              TSourceLayout layout);
  ~TSrgbTransform();
  TSrgbTransform(const TSrgbTransform&) = delete;
  TSrgbTransform& operator=(const TSrgbTransform&) = delete;

  // Converts `pixels` pixels from `source` to `bgr`; the two may not overlap.
  void Apply(const std::uint8_t* source, std::uint8_t* bgr, int pixels) const;

 private:
  explicit TSrgbTransform(void* handle) : handle_(handle) {}
  void* handle_;  // the Little CMS transform
};

// `picture` with its pixels converted from the RGB profile `profile` to sRGB:
// every pixel of a 24-bit picture (and the straight colours of its alpha
// plane), the colour table of a palette picture.
// A profile that is not pkRgb leaves the picture as it is.
TBitmap ConvertedToSrgb(const TBitmap& picture, std::span<const std::uint8_t> profile);
// The same conversion in place, needing memory for one row only.
void ConvertToSrgb(TBitmap& picture, std::span<const std::uint8_t> profile);

}  // namespace plumvex
