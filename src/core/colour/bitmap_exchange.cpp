// Hand-over between TPixelGraphic and the device bitmap, and drawing onto a
// bitmap canvas. Both share the bottom-up, 4-byte-padded row layout, so taking
// and giving pixels is one block copy.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "core/colour/pixel_graphic.h"

namespace plumvex {

namespace {

bool FormatForDepth(int bits, TBitCount& format) {
  switch (bits) {
    case 1: format = bc1Bit; return true;
    case 4: format = bc4Bit; return true;
    case 8: format = bc8Bit; return true;
    case 24: format = bc24Bit; return true;
    default: return false;
  }
}

// Index of the canvas colour-table entry nearest to `color` (first on a tie).
int NearestCanvasEntry(const std::vector<TColor>& table, TColor color) {
  int best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const long dr = long(GetRValue(color)) - GetRValue(table[i]);
    const long dg = long(GetGValue(color)) - GetGValue(table[i]);
    const long db = long(GetBValue(color)) - GetBValue(table[i]);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = int(i);
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

void TPixelGraphic::LoadFromBitmap(const TBitmap& bitmap) {
  TBitCount format;
  if (!FormatForDepth(bitmap.BitsPerPixel(), format))
    throw EPGInvalidBitCountNum(bitmap.BitsPerPixel());
  if (bitmap.Width() < 0 || bitmap.Height() < 0) throw EPGUnknownFileFormat();

  BeginUpdate();
  try {
    // The bitmap's block has the store's layout, so it replaces every byte
    // at once and clearing the store first would be wasted.
    const std::size_t layoutSize =
        TBitmap::RowStrideFor(bitmap.Width(), bitmap.BitsPerPixel()) * std::size_t(bitmap.Height());
    ResizeStore(bitmap.Width(), bitmap.Height(), format, bitmap.ImageSize() != layoutSize);
    if (store_ && bitmap.ImageSize() == std::size_t(imageSize_))
      std::memcpy(store_.get(), bitmap.Bits(), std::size_t(imageSize_));
    std::vector<TColor> entries;
    if (format != bc24Bit) {
      entries = bitmap.Palette();
      // A monochrome device bitmap without a colour table shows black and white.
      if (entries.empty() && format == bc1Bit) entries = {kBlack, kWhite};
      if (int(entries.size()) > PaletteCapacity(format))
        entries.resize(std::size_t(PaletteCapacity(format)));
    }
    palette_ = std::move(entries);
    paletteIdent_ = !palette_.empty() ? pUnknown : (format == bc24Bit ? pTrueColor : pNone);
    InvalidateLookup();
    FreeColorCache();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  DetectPaletteIdent();
  Changed();
}

std::unique_ptr<const TPixelGraphic> TPixelGraphic::ViewOf(const TBitmap& bitmap) {
  auto view = std::make_unique<TPixelGraphic>();
  TBitCount format;
  const bool known = FormatForDepth(bitmap.BitsPerPixel(), format);
  const std::size_t layoutSize =
      known ? TBitmap::RowStrideFor(bitmap.Width(), bitmap.BitsPerPixel()) *
                  std::size_t(std::max(bitmap.Height(), 0))
            : 0;
  if (!known || bitmap.Empty() || bitmap.ImageSize() != layoutSize ||
      layoutSize > std::size_t(std::numeric_limits<std::int32_t>::max())) {
    view->LoadFromBitmap(bitmap);  // raises as LoadFromBitmap does
    return view;
  }
  view->width_ = bitmap.Width();
  view->height_ = bitmap.Height();
  view->bitCount_ = format;
  view->rowStride_ = int(TBitmap::RowStrideFor(bitmap.Width(), bitmap.BitsPerPixel()));
  view->imageSize_ = int(layoutSize);
  // Only read through: the view is handed out as const.
  view->store_.reset(const_cast<std::uint8_t*>(bitmap.Bits()));
  view->store_.get_deleter().Borrowed = true;
  if (format != bc24Bit) {
    view->palette_ = bitmap.Palette();
    if (view->palette_.empty() && format == bc1Bit) view->palette_ = {kBlack, kWhite};
    if (int(view->palette_.size()) > PaletteCapacity(format))
      view->palette_.resize(std::size_t(PaletteCapacity(format)));
  }
  view->DetectPaletteIdent();
  return view;
}

void TPixelGraphic::DetectPaletteIdent() {
  if (!palette_.empty()) {
    paletteIdent_ = MatchPredefinedPalette(palette_);
  } else {
    paletteIdent_ = bitCount_ == bc24Bit ? pTrueColor : pNone;
  }
  InvalidateLookup();
  FreeColorCache();
}

void TPixelGraphic::SaveToBitmap(TBitmap& bitmap) const {
  const int bits = BitCountNum(bitCount_);
  // A store of the bitmap's layout is copied whole, padding included.
  const bool whole = store_ && TBitmap::RowStrideFor(width_, bits) * std::size_t(height_) ==
                                   std::size_t(imageSize_);
  TBitmap out =
      whole ? TBitmap::Uninitialized(width_, height_, bits) : TBitmap(width_, height_, bits);
  out.Palette() = palette_;
  if (store_ && out.ImageSize() == std::size_t(imageSize_))
    std::memcpy(out.Bits(), store_.get(), std::size_t(imageSize_));
  bitmap = std::move(out);
}

void TPixelGraphic::Draw(TBitmap& canvas, const TDrawRect& rect) const {
  const int rw = rect.Right - rect.Left, rh = rect.Bottom - rect.Top;
  if (!store_ || rw <= 0 || rh <= 0 || canvas.Empty()) return;
  const int x0 = rect.Left < 0 ? 0 : rect.Left;
  const int y0 = rect.Top < 0 ? 0 : rect.Top;
  const int x1 = rect.Right > canvas.Width() ? canvas.Width() : rect.Right;
  const int y1 = rect.Bottom > canvas.Height() ? canvas.Height() : rect.Bottom;
  const bool oneToOne = rw == width_ && rh == height_;

  // Same depth, same colour table, whole picture at its own size: the rows
  // go over unchanged.
  const bool sameTable = bitCount_ == bc24Bit || canvas.Palette() == palette_;
  if (oneToOne && rect.Left == 0 && rect.Top == 0 && x1 == width_ && y1 == height_ &&
      canvas.BitsPerPixel() == BitCountNum(bitCount_) && sameTable) {
    const std::size_t used = (std::size_t(BitCountNum(bitCount_)) * std::size_t(width_) + 7) / 8;
    for (int y = 0; y < height_; ++y) std::memcpy(canvas.Row(y), ScanLine(y), used);
    return;
  }

  std::vector<TColor> table = canvas.Palette();
  if (canvas.BitsPerPixel() == 1 && table.empty()) table = {kBlack, kWhite};
  // Nearest table entry per picture palette index, worked out once.
  std::vector<int> indexMap;
  if (canvas.BitsPerPixel() != 24 && bitCount_ != bc24Bit) {
    indexMap.resize(palette_.size());
    for (std::size_t i = 0; i < palette_.size(); ++i)
      indexMap[i] = NearestCanvasEntry(table, palette_[i]);
  }
  TColor lastColor = 0;
  int lastIndex = -1;
  for (int y = y0; y < y1; ++y) {
    const int sy = int(std::int64_t(y - rect.Top) * height_ / rh);
    for (int x = x0; x < x1; ++x) {
      const int sx = int(std::int64_t(x - rect.Left) * width_ / rw);
      if (canvas.BitsPerPixel() == 24) {
        canvas.SetPixelColor(x, y, GetPixelColor(sx, sy));
      } else if (!indexMap.empty()) {
        const std::uint32_t i = GetPixelIndex(sx, sy);
        canvas.SetPixelIndex(x, y, i < indexMap.size() ? indexMap[i] : 0);
      } else {
        const TColor c = GetPixelColor(sx, sy);
        if (lastIndex < 0 || c != lastColor) {
          lastColor = c;
          lastIndex = NearestCanvasEntry(table, c);
        }
        canvas.SetPixelIndex(x, y, lastIndex);
      }
    }
  }
}

}  // namespace plumvex
