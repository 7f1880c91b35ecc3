// Median cut over a 5-6-5 histogram: the palette builder for true-colour
// sources. After one counting pass every step works on the 65,536 cells, so
// the cost beyond that pass does not depend on the picture's size.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/colour/colour_cells.h"
#include "core/colour/pixel_graphic.h"

namespace plumvex {

namespace {

constexpr int kMaxBoxes = 256;
constexpr std::uint16_t kCounterFull = 65535;

// A box of cells with inclusive bounds per channel (red 0..31, green 0..63,
// blue 0..31) and the two measures the split choice looks at.
struct TBox {
  int RLow = 0, RHigh = 31, GLow = 0, GHigh = 63, BLow = 0, BHigh = 31;
  int Spread = 0;  // squared extent, each axis weighted by cell width x 2, 3, 2
  int Volume = 0;  // cells in the box
};

class THistogram {
 public:
  THistogram() : counts_(kCellCount, 0) {}
  std::uint16_t* Data() { return counts_.data(); }
  int At(int r, int g, int b) const { return counts_[std::size_t(CellIndex(r, g, b))]; }

  // True when any cell of the red plane `r` inside the box's green and blue
  // ranges is occupied; likewise for the other two axes.
  bool RedPlaneOccupied(const TBox& box, int r) const {
    for (int g = box.GLow; g <= box.GHigh; ++g)
      for (int b = box.BLow; b <= box.BHigh; ++b)
        if (At(r, g, b)) return true;
    return false;
  }
  bool GreenPlaneOccupied(const TBox& box, int g) const {
    for (int r = box.RLow; r <= box.RHigh; ++r)
      for (int b = box.BLow; b <= box.BHigh; ++b)
        if (At(r, g, b)) return true;
    return false;
  }
  bool BluePlaneOccupied(const TBox& box, int b) const {
    for (int r = box.RLow; r <= box.RHigh; ++r)
      for (int g = box.GLow; g <= box.GHigh; ++g)
        if (At(r, g, b)) return true;
    return false;
  }

 private:
  std::vector<std::uint16_t> counts_;
};

// Moves one bound inwards to the first occupied plane; a bound with no
// occupied plane in its range stays where it is.
template <typename Occupied>
void TightenLow(int& low, int high, Occupied occupied) {
  for (int v = low; v <= high; ++v)
    if (occupied(v)) {
      low = v;
      return;
    }
}
template <typename Occupied>
void TightenHigh(int low, int& high, Occupied occupied) {
  for (int v = high; v >= low; --v)
    if (occupied(v)) {
      high = v;
      return;
    }
}

void Measure(TBox& box) {
  const int db = 16 * (box.BHigh - box.BLow);
  const int dg = 12 * (box.GHigh - box.GLow);
  const int dr = 16 * (box.RHigh - box.RLow);
  box.Spread = db * db + dg * dg + dr * dr;
  box.Volume = (box.RHigh - box.RLow + 1) * (box.GHigh - box.GLow + 1) * (box.BHigh - box.BLow + 1);
}

// Blue low, blue high, green low, green high, red low, red high: each step sees
// the bounds already tightened.
void Shrink(const THistogram& h, TBox& box) {
  if (box.BHigh > box.BLow) {
    TightenLow(box.BLow, box.BHigh, [&](int b) { return h.BluePlaneOccupied(box, b); });
    TightenHigh(box.BLow, box.BHigh, [&](int b) { return h.BluePlaneOccupied(box, b); });
  }
  if (box.GHigh > box.GLow) {
    TightenLow(box.GLow, box.GHigh, [&](int g) { return h.GreenPlaneOccupied(box, g); });
    TightenHigh(box.GLow, box.GHigh, [&](int g) { return h.GreenPlaneOccupied(box, g); });
  }
  if (box.RHigh > box.RLow) {
    TightenLow(box.RLow, box.RHigh, [&](int r) { return h.RedPlaneOccupied(box, r); });
    TightenHigh(box.RLow, box.RHigh, [&](int r) { return h.RedPlaneOccupied(box, r); });
  }
  Measure(box);
}

// While few boxes exist the biggest one (in cells) is cut, so that large
// sparse regions get split early; later the widest one. First box wins a tie;
// a box of one colour cell (Spread 0) is never cut. -1 when none qualifies.
int ChooseBox(const std::vector<TBox>& boxes, int target) {
  const int count = int(boxes.size());
  const bool byVolume = target >= 2 * count;
  int chosen = -1;
  int best = 0;
  for (int i = 0; i < count; ++i) {
    const TBox& b = boxes[std::size_t(i)];
    if (b.Spread <= 0) continue;
    const int measure = byVolume ? b.Volume : b.Spread;
    if (chosen < 0 || measure > best) {
      chosen = i;
      best = measure;
    }
  }
  return chosen;
}

// Cuts `box` at the middle of its widest weighted axis (green wins ties, then
// red) and returns the upper half; `box` keeps the lower half.
TBox Split(TBox& box) {
  TBox upper = box;
  const int wG = 12 * (box.GHigh - box.GLow);
  const int wR = 16 * (box.RHigh - box.RLow);
  const int wB = 16 * (box.BHigh - box.BLow);
  char axis = 'g';
  if (wG < wR) axis = 'r';
  if (std::max(wG, wR) < wB) axis = 'b';
  int* low = nullptr;
  int* high = nullptr;
  int* upperLow = nullptr;
  switch (axis) {
    case 'r': low = &box.RLow, high = &box.RHigh, upperLow = &upper.RLow; break;
    case 'g': low = &box.GLow, high = &box.GHigh, upperLow = &upper.GLow; break;
    default: low = &box.BLow, high = &box.BHigh, upperLow = &upper.BLow; break;
  }
  const int mid = (*low + *high) / 2;
  *upperLow = mid + 1;
  *high = mid;
  return upper;
}

// Counter-weighted mean of the cell centres (8r + 4, 4g + 2, 8b + 4), halves up.
TColor BoxMean(const THistogram& h, const TBox& box) {
  std::uint64_t n = 0, sr = 0, sg = 0, sb = 0;
  for (int r = box.RLow; r <= box.RHigh; ++r)
    for (int g = box.GLow; g <= box.GHigh; ++g)
      for (int b = box.BLow; b <= box.BHigh; ++b) {
        const std::uint64_t c = std::uint64_t(h.At(r, g, b));
        if (!c) continue;
        n += c;
        sr += c * std::uint64_t(8 * r + 4);
        sg += c * std::uint64_t(4 * g + 2);
        sb += c * std::uint64_t(8 * b + 4);
      }
  if (n == 0) return kBlack;
  return RGB(std::uint8_t((sr + n / 2) / n), std::uint8_t((sg + n / 2) / n),
             std::uint8_t((sb + n / 2) / n));
}

}  // namespace

void TPixelGraphic::MedianCut(const TPixelGraphic& source, int target) {
  // The box table holds 256 boxes; a larger target could never be filled.
  target = std::min(target, kMaxBoxes);
  THistogram histogram;
  std::uint16_t* counts = histogram.Data();
  const int w = source.Width(), h = source.Height();
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* p = source.ScanLine(y);
    for (int x = 0; x < w; ++x, p += 3) {
      std::uint16_t& c = counts[CellOfRGB(p[2], p[1], p[0])];
      c = std::uint16_t(c + (c != kCounterFull));  // saturates at 65,535
    }
    if (ReportRow(y, h - 1)) break;
  }

  std::vector<TBox> boxes;
  boxes.reserve(kMaxBoxes);
  boxes.emplace_back();
  Shrink(histogram, boxes[0]);
  while (int(boxes.size()) < target) {
    const int chosen = ChooseBox(boxes, target);
    if (chosen < 0) break;
    TBox upper = Split(boxes[std::size_t(chosen)]);
    Shrink(histogram, boxes[std::size_t(chosen)]);
    Shrink(histogram, upper);
    boxes.push_back(upper);
  }

  SetColorCount(int(boxes.size()));
  for (std::size_t i = 0; i < boxes.size(); ++i)
    SetPaletteColor(int(i), BoxMean(histogram, boxes[i]));
}

}  // namespace plumvex
