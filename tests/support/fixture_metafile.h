#pragma once
// Small Windows metafiles (WMF) built record by record for the reader tests.
#include <cstdint>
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

}  // namespace plumvex::test
