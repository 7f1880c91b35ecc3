// ConvertFrom: fills the picture from a source of the same size, mapping each
// colour directly or with Floyd-Steinberg error diffusion.
//
// Rows are scanned serpentine (even rows left to right, odd rows right to
// left), dithered or not; the direct mapping depends on that order because
// unclaimed cells of the inverse colour map keep the first answer given.
//
// Error kernel, in sixteenths, for a row scanned left to right (mirrored on
// rows scanned right to left):
//
//              cur   7
//        3      5    1
//
// Errors are kept as integers in sixteenths and divided, rounding half away
// from zero, only when read; a limit table then softens large errors so that
// flat areas of a coarse palette do not turn into noise.
#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "core/colour/colour_cells.h"
#include "core/colour/dither_limits.h"
#include "core/colour/pixel_graphic.h"

namespace plumvex {

namespace {

constexpr const char* kDitherBuffersStep = "Dithering buffer allocation";

// One pixel's stored error, a / 16 rounded half away from zero.
inline int ReadError(int a) { return a >= 0 ? (a + 8) >> 4 : (a - 8) / 16; }

inline int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Writes a palette index into a row of a 1-, 4- or 8-bit store.
inline void StoreIndex(std::uint8_t* row, TBitCount format, int x, std::uint32_t value) {
  switch (format) {
    case bc8Bit: row[x] = std::uint8_t(value); break;
    case bc4Bit:
      if (x & 1)
        row[x >> 1] = std::uint8_t((row[x >> 1] & 0xF0) | (value & 0x0F));
      else
        row[x >> 1] = std::uint8_t((row[x >> 1] & 0x0F) | ((value & 0x0F) << 4));
      break;
    default: {
      const std::uint8_t mask = std::uint8_t(0x80 >> (x & 7));
      row[x >> 3] = value == 1 ? std::uint8_t(row[x >> 3] | mask) : std::uint8_t(row[x >> 3] & ~mask);
    }
  }
}

// Reads one source row as colours. Palette sources go through their palette
// (an index beyond it raises, as PaletteColor does).
void ReadSourceRow(const TPixelGraphic& source, int y, std::vector<TColor>& out) {
  const int w = source.Width();
  const std::uint8_t* row = source.ScanLine(y);
  if (source.BitCount() == bc24Bit) {
    for (int x = 0; x < w; ++x, row += 3) out[std::size_t(x)] = RGB(row[2], row[1], row[0]);
    return;
  }
  const auto& palette = source.Palette();
  const bool trueColor = source.PaletteIdent() == pTrueColor;
  for (int x = 0; x < w; ++x) {
    std::uint32_t i;
    switch (source.BitCount()) {
      case bc8Bit: i = row[x]; break;
      case bc4Bit: i = (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4); break;
      default: i = (row[x >> 3] >> (7 - (x & 7))) & 1u; break;
    }
    out[std::size_t(x)] = (!trueColor && i < palette.size()) ? palette[i] : source.PaletteColor(int(i));
  }
}

// Error rows and limit table of one dithered conversion.
struct TDitherBuffers {
  std::vector<int> current, next;  // (Width + 2) x (red, green, blue)
  std::array<int, 511> limit{};    // t(-255..255) at limit[j + 255]
};

}  // namespace

void TPixelGraphic::ConvertFrom(const TPixelGraphic& source) {
  if (width_ < 1 || height_ < 1 || source.Width() < 1 || source.Height() < 1 || !store_ ||
      !source.HasStore())
    return;
  const bool dithering = dither_ && bitCount_ != bc24Bit;
  if (OnProgressStart) OnProgressStart(*this);
  ConvertRows(source, dithering);
  if (OnProgressEnd) OnProgressEnd(*this);
  Changed();
}

void TPixelGraphic::ConvertRows(const TPixelGraphic& source, bool dithering) {
  // Equal sizes are the only case this program asks for; anything else is
  // clipped to the common area rather than read past either store.
  const int w = std::min(width_, source.Width());
  const int h = std::min(height_, source.Height());
  const int lastRow = height_ - 1;

  TDitherBuffers buffers;
  std::vector<TColor> colours;
  try {
    colours.resize(std::size_t(w));
    if (dithering) {
      buffers.current.assign(std::size_t(w + 2) * 3, 0);
      buffers.next.assign(std::size_t(w + 2) * 3, 0);
    }
  } catch (const std::bad_alloc&) {
    throw EPGStepFailed(kDitherBuffersStep);
  }
  bool greyPalette = false;
  if (dithering) {
    greyPalette = IsGrayPalette();
    const TDitherLimit limit = ChooseDitherLimit(*this);
    FillDitherLimitTable(limit.C, limit.Soft, buffers.limit.data());
  }
  const int* t = buffers.limit.data() + 255;

  // The palette as a plain table: a lookup result beyond it is left to
  // PaletteColor, which raises as it should.
  std::array<TColor, 256> pal{};
  const int paletteSize = ColorCount();
  std::copy(palette_.begin(), palette_.end(), pal.begin());
  auto entryOf = [&](int k) -> TColor {
    return (k >= 0 && k < paletteSize && paletteIdent_ != pTrueColor) ? pal[std::size_t(k)]
                                                                       : PaletteColor(k);
  };

  // The memo and the inverse colour map answer almost every lookup; only
  // their misses go through the full NearestColorIndex.
  const bool viaCache = paletteIdent_ == pUnknown && useColorCache_;
  auto lookup = [&](TColor c) -> int {
    if (memoValid_ && memoColor_ == c) return memoIndex_;
    if (viaCache && !cacheInvalid_) {
      const int cell = CellOfColor(c);
      if (cacheClaimed_[cell >> 3] & (1u << (cell & 7))) {
        memoColor_ = c;
        memoIndex_ = cacheMap_[cell];
        memoValid_ = true;
        return memoIndex_;
      }
    }
    return NearestColorIndex(c);
  };

  for (int y = 0; y < h; ++y) {
    if (bitCount_ == bc24Bit && source.BitCount() == bc24Bit) {
      std::copy_n(source.ScanLine(y), std::size_t(w) * 3, ScanLine(y));
      continue;
    }
    ReadSourceRow(source, y, colours);
    std::uint8_t* row = ScanLine(y);
    const bool odd = (y & 1) != 0;
    const int step = odd ? -1 : 1;
    const int start = odd ? w - 1 : 0;

    if (bitCount_ == bc24Bit) {
      for (int i = 0, x = start; i < w; ++i, x += step) {
        const TColor c = colours[std::size_t(x)];
        std::uint8_t* p = row + std::size_t(x) * 3;
        p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
      }
    } else if (!dithering) {
      for (int i = 0, x = start; i < w; ++i, x += step)
        StoreIndex(row, bitCount_, x, std::uint32_t(lookup(colours[std::size_t(x)])));
    } else {
      std::swap(buffers.current, buffers.next);
      std::fill(buffers.next.begin(), buffers.next.end(), 0);
      int* cur = buffers.current.data();
      int* nxt = buffers.next.data();
      // Offsets (in ints) from a pixel's own entry to its neighbours.
      const int ahead = 3 * step, belowAhead = 3 * step, belowBehind = -3 * step;
      for (int i = 0, x = start; i < w; ++i, x += step) {
        int* e = cur + std::size_t(x + 1) * 3;
        int* below = nxt + std::size_t(x + 1) * 3;
        const TColor c = colours[std::size_t(x)];
        if (!greyPalette) {
          const int r = Clamp(GetRValue(c) + t[ReadError(e[0])]);
          const int g = Clamp(GetGValue(c) + t[ReadError(e[1])]);
          const int b = Clamp(GetBValue(c) + t[ReadError(e[2])]);
          const int k = lookup(RGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)));
          StoreIndex(row, bitCount_, x, std::uint32_t(k));
          const TColor chosen = entryOf(k);
          const int d[3] = {r - GetRValue(chosen), g - GetGValue(chosen), b - GetBValue(chosen)};
          for (int ch = 0; ch < 3; ++ch) {
            below[belowAhead + ch] += d[ch];
            below[belowBehind + ch] += 3 * d[ch];
            below[ch] += 5 * d[ch];
            e[ahead + ch] += 7 * d[ch];
          }
        } else {
          // Grey palettes carry one error, in the green slot.
          const int v = Clamp(Brightness(c) / 3 + t[ReadError(e[1])]);
          const int k = lookup(RGB(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)));
          StoreIndex(row, bitCount_, x, std::uint32_t(k));
          const int d = v - GetGValue(entryOf(k));
          below[belowAhead + 1] += d;
          below[belowBehind + 1] += 3 * d;
          below[1] += 5 * d;
          e[ahead + 1] += 7 * d;
        }
      }
    }
    if (ReportRow(y, lastRow)) break;
  }
}

}  // namespace plumvex
