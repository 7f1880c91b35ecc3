#pragma once
// Small Windows metafiles (WMF) built record by record for the reader tests.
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
  TEmfBuilder& Text(int x, int y, int height, const std::u16string& text);
  // A 24-bit DIB (colours top row first) drawn into the destination rectangle.
  TEmfBuilder& StretchDib(int x, int y, int width, int height, int dibWidth, int dibHeight,
                          const std::vector<TColor>& colours);

  std::vector<std::uint8_t> Finish() const;

 private:
  int left_, top_, right_, bottom_;
  std::vector<std::uint8_t> records_;
  std::uint32_t count_ = 0;
};

}  // namespace plumvex::test
