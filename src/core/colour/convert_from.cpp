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
#include <cstdint>
#include <memory>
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
template <TBitCount Format>
inline void StoreIndex(std::uint8_t* row, int x, std::uint32_t value) {
  if constexpr (Format == bc8Bit) {
    row[x] = std::uint8_t(value);
  } else if constexpr (Format == bc4Bit) {
    if (x & 1)
      row[x >> 1] = std::uint8_t((row[x >> 1] & 0xF0) | (value & 0x0F));
    else
      row[x >> 1] = std::uint8_t((row[x >> 1] & 0x0F) | ((value & 0x0F) << 4));
  } else {
    const std::uint8_t mask = std::uint8_t(0x80 >> (x & 7));
    row[x >> 3] = value == 1 ? std::uint8_t(row[x >> 3] | mask) : std::uint8_t(row[x >> 3] & ~mask);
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

// The largest stored error in sixteenths: an entry collects the weights
// 1 + 3 + 5 + 7 = 16 of errors that never exceed 255 in size.
constexpr int kMaxStoredError = 16 * 255;

// Stored error to added error, t(e(a)), as a table: the dithering row of
// colour palettes then needs no branch per channel.
//
// `answers` holds, per colour cell whose answer the inverse map has fixed,
// that answer and its palette colour in one word: index | red << 8 |
// green << 16 | blue << 24. Each pixel of a dithered row waits for the one
// before it, so one read instead of the map's and then the palette's
// shortens every step. 0 is "not known yet" and also index 0 in black;
// either way the full lookup answers.
struct TDitherTables {
  std::array<std::int16_t, 2 * kMaxStoredError + 1> limited{};  // a = -4080..4080
  std::vector<std::uint32_t> answers = std::vector<std::uint32_t>(kCellCount, 0);

  explicit TDitherTables(const int* t) {
    for (int a = -kMaxStoredError; a <= kMaxStoredError; ++a)
      limited[std::size_t(a + kMaxStoredError)] = std::int16_t(t[ReadError(a)]);
  }
};

// Source pixels of one row, read either straight from a 24-bit store (blue,
// green, red) or from a row of colours.
struct TBgrPixels {
  const std::uint8_t* p;
  int R(int x) const { return p[3 * x + 2]; }
  int G(int x) const { return p[3 * x + 1]; }
  int B(int x) const { return p[3 * x]; }
  TColor Color(int x) const { return RGB(p[3 * x + 2], p[3 * x + 1], p[3 * x]); }
};
struct TColorPixels {
  const TColor* p;
  int R(int x) const { return GetRValue(p[x]); }
  int G(int x) const { return GetGValue(p[x]); }
  int B(int x) const { return GetBValue(p[x]); }
  TColor Color(int x) const { return p[x]; }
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


// The per-pixel work of one conversion, with the lookup memo, the inverse
// colour map and the palette held in locals so the inner loops need not
// reload them after every byte written to the store.
class TConversionKernel {
 public:
  explicit TConversionKernel(TPixelGraphic& target)
      : target_(target),
        viaCache_(target.paletteIdent_ == pUnknown && target.useColorCache_),
        trueColorKind_(target.paletteIdent_ == pTrueColor),
        paletteSize_(target.ColorCount()),
        memoColor_(target.memoColor_),
        memoIndex_(target.memoIndex_),
        memoValid_(target.memoValid_) {
    std::copy(target.palette_.begin(), target.palette_.end(), palette_.begin());
    for (std::size_t i = 0; i < palette_.size(); ++i) {
      paletteR_[i] = GetRValue(palette_[i]);
      paletteG_[i] = GetGValue(palette_[i]);
      paletteB_[i] = GetBValue(palette_[i]);
    }
    RefreshCache();
  }
  // The memo outlives the conversion.
  ~TConversionKernel() {
    target_.memoColor_ = memoColor_;
    target_.memoIndex_ = memoIndex_;
    target_.memoValid_ = memoValid_;
  }

  void Convert(const TPixelGraphic& source, bool dithering);

 private:
  // One row onto an optimised palette, mapped directly or dithered.
  template <class Pixels>
  void ConvertRowMapped(std::uint8_t* row, Pixels px, int w, int start, int step, bool dithering,
                        TDitherBuffers& buffers, TDitherTables* tables);

  int Lookup(TColor c) {
    if (memoValid_ && memoColor_ == c) return memoIndex_;
    int k;
    const int cell = CellOfColor(c);
    if (Claimed(cell)) {
      k = map_[cell];
    } else {
      k = LookupUnclaimed(c);
    }
    memoColor_ = c;
    memoIndex_ = k;
    memoValid_ = true;
    return k;
  }

  bool Claimed(int cell) const { return claimed_ && (claimed_[cell >> 3] & (1u << (cell & 7))); }

  // Builds the map on first use and fills unclaimed cells.
  [[gnu::noinline]] int LookupUnclaimed(TColor c) {
    target_.memoValid_ = false;
    const int k = target_.NearestColorIndex(c);
    RefreshCache();
    return k;
  }

  // The lookup of the optimised-palette rows, with the map and the memo held
  // in locals for the row: the rows write bytes, which the compiler must
  // assume may alias any member, so members would be read again per pixel.
  //
  // A claimed cell answers without the memo: the memo can only hold a colour
  // whose answer the map gives too, since every lookup refreshes it and the
  // map changes only by claiming cells. Only a colour of an unclaimed cell
  // asks the memo.
  struct TRowLookup {
    TConversionKernel& kernel;
    const std::uint8_t* map;
    const std::uint8_t* claimed;
    TColor memoColor;
    int memoIndex;
    bool memoValid;

    explicit TRowLookup(TConversionKernel& k)
        : kernel(k),
          map(k.map_),
          claimed(k.claimed_),
          memoColor(k.memoColor_),
          memoIndex(k.memoIndex_),
          memoValid(k.memoValid_) {}
    ~TRowLookup() {
      kernel.memoColor_ = memoColor;
      kernel.memoIndex_ = memoIndex;
      kernel.memoValid_ = memoValid;
    }

    bool Claimed(int cell) const { return claimed && (claimed[cell >> 3] & (1u << (cell & 7))); }

    int operator()(TColor c, int cell) {
      int k;
      if (Claimed(cell)) {
        k = map[cell];
      } else if (memoValid && memoColor == c) {
        k = memoIndex;
      } else {
        k = kernel.LookupUnclaimed(c);
        map = kernel.map_;
        claimed = kernel.claimed_;
      }
      memoColor = c;
      memoIndex = k;
      memoValid = true;
      return k;
    }
  };

  void RefreshCache() {
    const bool ready = viaCache_ && !target_.cacheInvalid_ && target_.cacheMap_;
    map_ = ready ? target_.cacheMap_.get() : nullptr;
    claimed_ = ready ? target_.cacheClaimed_.get() : nullptr;
  }

  // A lookup result beyond the palette is left to PaletteColor, which raises.
  TColor Entry(int k) const {
    return (k >= 0 && k < paletteSize_ && !trueColorKind_) ? palette_[std::size_t(k)]
                                                           : target_.PaletteColor(k);
  }

  int Brightness(TColor c) const {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return (299 * r + 587 * g + 114 * b) * 3 / 1000;
  }

  template <TBitCount Format>
  void MapRow(std::uint8_t* row, const TColor* colours, int w, int start, int step) {
    for (int i = 0, x = start; i < w; ++i, x += step)
      StoreIndex<Format>(row, x, std::uint32_t(Lookup(colours[x])));
  }

  // One row of error diffusion; `step` is +1 on even rows, -1 on odd rows.
  // Offsets from a pixel's own error entry: ahead = +3 step, below-ahead =
  // +3 step, below-behind = -3 step (ints, three per entry).
  template <TBitCount Format, bool Grey>
  void DitherRow(std::uint8_t* row, const TColor* colours, int w, int start, int step, int* cur,
                 int* nxt, const int* t) {
    const int ahead = 3 * step;
    for (int i = 0, x = start; i < w; ++i, x += step) {
      int* e = cur + 3 * (x + 1);
      int* below = nxt + 3 * (x + 1);
      const TColor c = colours[x];
      if constexpr (!Grey) {
        const int r = Clamp(GetRValue(c) + t[ReadError(e[0])]);
        const int g = Clamp(GetGValue(c) + t[ReadError(e[1])]);
        const int b = Clamp(GetBValue(c) + t[ReadError(e[2])]);
        const int k = Lookup(RGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)));
        StoreIndex<Format>(row, x, std::uint32_t(k));
        const TColor chosen = Entry(k);
        const int dr = r - GetRValue(chosen), dg = g - GetGValue(chosen), db = b - GetBValue(chosen);
        below[ahead] += dr, below[ahead + 1] += dg, below[ahead + 2] += db;
        below[-ahead] += 3 * dr, below[-ahead + 1] += 3 * dg, below[-ahead + 2] += 3 * db;
        below[0] += 5 * dr, below[1] += 5 * dg, below[2] += 5 * db;
        e[ahead] += 7 * dr, e[ahead + 1] += 7 * dg, e[ahead + 2] += 7 * db;
      } else {
        // Grey palettes carry one error, in the green slot.
        const int v = Clamp(Brightness(c) / 3 + t[ReadError(e[1])]);
        const int k = Lookup(RGB(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)));
        StoreIndex<Format>(row, x, std::uint32_t(k));
        const int d = v - GetGValue(Entry(k));
        below[ahead + 1] += d;
        below[-ahead + 1] += 3 * d;
        below[1] += 5 * d;
        e[ahead + 1] += 7 * d;
      }
    }
  }

  // Direct mapping onto an optimised palette through the inverse map.
  template <TBitCount Format, class Pixels>
  void MapRowMapped(std::uint8_t* row, Pixels px, int w, int start, int step) {
    TRowLookup lookup(*this);
    for (int i = 0, x = start; i < w; ++i, x += step) {
      const int r = px.R(x), g = px.G(x), b = px.B(x);
      StoreIndex<Format>(row, x, std::uint32_t(lookup(px.Color(x), CellOfRGB(r, g, b))));
    }
  }

  // One row of error diffusion onto an optimised colour palette: the same
  // arithmetic as DitherRow, arranged for speed. `Step` is the direction.
  // The error read by the next pixel (its stored error plus 7d) travels in
  // registers, the limiter is a table read, and a colour whose cell's answer
  // is known takes index and palette colour in one read. The next row
  // is not cleared first: each entry there is first stored (d of the pixel
  // before it in scan order) and then added to (5d, 3d); only the two entries
  // at the row's start, which no pixel stores first, are cleared here.
  template <TBitCount Format, int Step, class Pixels>
  void DitherRowMapped(std::uint8_t* row, Pixels px, int w, int start, const int* cur, int* nxt,
                       TDitherTables& tables) {
    TRowLookup lookup(*this);
    const std::int16_t* limited = tables.limited.data() + kMaxStoredError;
    std::uint32_t* answers = tables.answers.data();
    constexpr int kAhead = 3 * Step;
    const int* e = cur + 3 * (start + 1);
    int* below = nxt + 3 * (start + 1);
    below[-kAhead] = below[-kAhead + 1] = below[-kAhead + 2] = 0;
    below[0] = below[1] = below[2] = 0;
    int er = e[0], eg = e[1], eb = e[2];
    for (int x = start, n = w; n > 0; --n, x += Step) {
      const int r = Clamp(px.R(x) + limited[er]);
      const int g = Clamp(px.G(x) + limited[eg]);
      const int b = Clamp(px.B(x) + limited[eb]);
      const int cell = CellOfRGB(r, g, b);
      std::uint32_t answer = answers[cell];
      if (answer == 0) [[unlikely]]
        answer = AnswerOf(lookup, r, g, b, cell, answers);
      const int k = int(answer & 0xFF);
      StoreIndex<Format>(row, x, std::uint32_t(k));
      const int dr = r - int((answer >> 8) & 0xFF);
      const int dg = g - int((answer >> 16) & 0xFF);
      const int db = b - int(answer >> 24);
      e += kAhead;
      er = e[0] + 7 * dr, eg = e[1] + 7 * dg, eb = e[2] + 7 * db;
      below[kAhead] = dr, below[kAhead + 1] = dg, below[kAhead + 2] = db;
      below[0] += 5 * dr, below[1] += 5 * dg, below[2] += 5 * db;
      below[-kAhead] += 3 * dr, below[-kAhead + 1] += 3 * dg, below[-kAhead + 2] += 3 * db;
      below += kAhead;
    }
  }

  // The full lookup of one dithered colour, packed as in TDitherTables; kept
  // there for later pixels when its cell's answer is fixed by the map.
  [[gnu::noinline]] std::uint32_t AnswerOf(TRowLookup& lookup, int r, int g, int b, int cell,
                                           std::uint32_t* answers) {
    const int k = lookup(RGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)), cell);
    const std::uint32_t answer = std::uint32_t(k) | std::uint32_t(paletteR_[k]) << 8 |
                                 std::uint32_t(paletteG_[k]) << 16 |
                                 std::uint32_t(paletteB_[k]) << 24;
    if (lookup.Claimed(cell)) answers[cell] = answer;
    return answer;
  }

  template <TBitCount Format, class Pixels>
  void DitherRowMappedIn(std::uint8_t* row, Pixels px, int w, int start, int step,
                         const int* cur, int* nxt, TDitherTables& tables) {
    if (step > 0)
      DitherRowMapped<Format, 1>(row, px, w, start, cur, nxt, tables);
    else
      DitherRowMapped<Format, -1>(row, px, w, start, cur, nxt, tables);
  }

  template <TBitCount Format>
  void DitherRowFor(bool grey, std::uint8_t* row, const TColor* colours, int w, int start,
                    int step, int* cur, int* nxt, const int* t) {
    if (grey)
      DitherRow<Format, true>(row, colours, w, start, step, cur, nxt, t);
    else
      DitherRow<Format, false>(row, colours, w, start, step, cur, nxt, t);
  }

  TPixelGraphic& target_;
  const bool viaCache_;
  const bool trueColorKind_;
  const int paletteSize_;
  std::array<TColor, 256> palette_{};
  std::array<std::uint8_t, 256> paletteR_{}, paletteG_{}, paletteB_{};
  const std::uint8_t* map_ = nullptr;
  const std::uint8_t* claimed_ = nullptr;
  TColor memoColor_;
  int memoIndex_;
  bool memoValid_;
};

void TConversionKernel::Convert(const TPixelGraphic& source, bool dithering) {
  TPixelGraphic& target = target_;
  // Equal sizes are the only case this program asks for; anything else is
  // clipped to the common area rather than read past either store.
  const int w = std::min(target.Width(), source.Width());
  const int h = std::min(target.Height(), source.Height());
  const int lastRow = target.Height() - 1;
  const TBitCount format = target.BitCount();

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
  bool grey = false;
  if (dithering) {
    grey = target.IsGrayPalette();
    const TDitherLimit limit = ChooseDitherLimit(target);
    FillDitherLimitTable(limit.C, limit.Soft, buffers.limit.data());
  }
  const int* t = buffers.limit.data() + 255;
  // Optimised colour palettes (the GIF and PNG reductions) take the fast
  // rows; every other kind keeps the general ones.
  const bool mapped = viaCache_ && (!dithering || (!grey && paletteSize_ > 0));
  std::unique_ptr<TDitherTables> tables;
  if (mapped && dithering) tables = std::make_unique<TDitherTables>(t);
  const bool bgrSource = source.BitCount() == bc24Bit;

  for (int y = 0; y < h; ++y) {
    if (format == bc24Bit && bgrSource) {
      std::copy_n(source.ScanLine(y), std::size_t(w) * 3, target.ScanLine(y));
      continue;
    }
    std::uint8_t* row = target.ScanLine(y);
    const int step = (y & 1) ? -1 : 1;
    const int start = (y & 1) ? w - 1 : 0;
    if (mapped) {
      if (bgrSource)
        ConvertRowMapped(row, TBgrPixels{source.ScanLine(y)}, w, start, step, dithering, buffers,
                         tables.get());
      else {
        ReadSourceRow(source, y, colours);
        ConvertRowMapped(row, TColorPixels{colours.data()}, w, start, step, dithering, buffers,
                         tables.get());
      }
      if (target.ReportRow(y, lastRow)) break;
      continue;
    }
    ReadSourceRow(source, y, colours);
    const TColor* c = colours.data();
    if (format == bc24Bit) {
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = row + std::size_t(x) * 3;
        p[0] = GetBValue(c[x]), p[1] = GetGValue(c[x]), p[2] = GetRValue(c[x]);
      }
    } else if (!dithering) {
      switch (format) {
        case bc8Bit: MapRow<bc8Bit>(row, c, w, start, step); break;
        case bc4Bit: MapRow<bc4Bit>(row, c, w, start, step); break;
        default: MapRow<bc1Bit>(row, c, w, start, step); break;
      }
    } else {
      std::swap(buffers.current, buffers.next);
      std::fill(buffers.next.begin(), buffers.next.end(), 0);
      int* cur = buffers.current.data();
      int* nxt = buffers.next.data();
      switch (format) {
        case bc8Bit: DitherRowFor<bc8Bit>(grey, row, c, w, start, step, cur, nxt, t); break;
        case bc4Bit: DitherRowFor<bc4Bit>(grey, row, c, w, start, step, cur, nxt, t); break;
        default: DitherRowFor<bc1Bit>(grey, row, c, w, start, step, cur, nxt, t); break;
      }
    }
    if (target.ReportRow(y, lastRow)) break;
  }
}

template <class Pixels>
void TConversionKernel::ConvertRowMapped(std::uint8_t* row, Pixels px, int w, int start, int step,
                                         bool dithering, TDitherBuffers& buffers,
                                         TDitherTables* tables) {
  const TBitCount format = target_.BitCount();
  if (!dithering) {
    switch (format) {
      case bc8Bit: MapRowMapped<bc8Bit>(row, px, w, start, step); break;
      case bc4Bit: MapRowMapped<bc4Bit>(row, px, w, start, step); break;
      default: MapRowMapped<bc1Bit>(row, px, w, start, step); break;
    }
    return;
  }
  // The rows clear what they need of the next error row themselves.
  std::swap(buffers.current, buffers.next);
  const int* cur = buffers.current.data();
  int* nxt = buffers.next.data();
  switch (format) {
    case bc8Bit: DitherRowMappedIn<bc8Bit>(row, px, w, start, step, cur, nxt, *tables); break;
    case bc4Bit: DitherRowMappedIn<bc4Bit>(row, px, w, start, step, cur, nxt, *tables); break;
    default: DitherRowMappedIn<bc1Bit>(row, px, w, start, step, cur, nxt, *tables); break;
  }
}

void TPixelGraphic::ConvertRows(const TPixelGraphic& source, bool dithering) {
  TConversionKernel(*this).Convert(source, dithering);
}

}  // namespace plumvex
