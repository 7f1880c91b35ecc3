#pragma once
// Small Windows metafiles (WMF) built record by record for the reader tests.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/color.h"

namespace plumvex::test {

// One filled rectangle of a metafile, in logical units.
struct TMetaRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  TColor Fill = 0;
};

// A placeable WMF whose bounding box is Width x Height units at UnitsPerInch
// (0: no placeable header), drawing the rectangles with solid brushes and no
// outline.
struct TWmfFixture {
  int Width = 0;
  int Height = 0;
  int UnitsPerInch = 96;
  std::vector<TMetaRect> Rects;
};

std::vector<std::uint8_t> MakeWmf(const TWmfFixture& fixture);

// A 24-bit DIB for the EMF bitmap records: colours top row first, stored
// bottom-up (positive height) or top-down (negative height).
struct TEmfDib {
  int Width = 0, Height = 0;
  std::vector<TColor> Colours;
  bool TopDown = false;
};

// A rectangle of an EMF record: origin and extents.
struct TEmfBox {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// An EMF built record by record. The header is written by Finish() from the
// bounds (inclusive, in device pixels at 96 dpi) and the records added.
class TEmfBuilder {
 public:
  TEmfBuilder(int left, int top, int right, int bottom) : left_(left), top_(top), right_(right), bottom_(bottom) {}

  // A record of the given type (EMR_*) whose parameters are 32-bit words.
  TEmfBuilder& Add(std::uint32_t type, const std::vector<std::uint32_t>& words);
  // A record whose parameters are raw bytes (padded to whole words).
  TEmfBuilder& AddBytes(std::uint32_t type, const std::vector<std::uint8_t>& bytes);

  // Common records.
  TEmfBuilder& SolidBrush(std::uint32_t handle, TColor colour);  // created and selected
  TEmfBuilder& NullPen();                                          // stock NULL_PEN selected
  TEmfBuilder& Rectangle(int left, int top, int right, int bottom);
  // EXTTEXTOUTW in a new font of the given height, with ExtTextOut's
  // options (ETO_*) and rectangle, each letter advancing by `advance`
  // (half the height when negative).
  TEmfBuilder& Text(int x, int y, int height, const std::u16string& text, std::uint32_t options = 0,
                    const std::array<int, 4>& rectangle = {}, int advance = -1);
  // A 24-bit DIB (colours top row first) drawn whole into the destination rectangle.
  TEmfBuilder& StretchDib(int x, int y, int width, int height, int dibWidth, int dibHeight,
                          const std::vector<TColor>& colours);
  // STRETCHDIBITS of the source rectangle (DIB pixels, as the record counts them).
  TEmfBuilder& StretchDib(const TEmfBox& dest, const TEmfBox& source, const TEmfDib& dib);
  // BITBLT (stretch false: the source extents are the destination's) or
  // STRETCHBLT, with the source transform xformSrc (eM11, eM12, eM21, eM22, eDx, eDy).
  TEmfBuilder& Blit(const TEmfBox& dest, const TEmfBox& source, const std::array<float, 6>& sourceTransform,
                    const TEmfDib& dib, bool stretch);

  // The reference device the bounds and records are measured in (by default
  // 96 dpi: 960 x 960 pixels on 254 x 254 mm); the frame follows it.
  TEmfBuilder& ReferenceDevice(int dotsPerInch) {
    dpi_ = dotsPerInch;
    return *this;
  }

  std::vector<std::uint8_t> Finish() const;

 private:
  int left_, top_, right_, bottom_;
  int dpi_ = 96;
  std::vector<std::uint8_t> records_;
  std::uint32_t count_ = 0;
};

}  // namespace plumvex::test
