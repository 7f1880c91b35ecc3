// Store, palette and pixel access of TPixelGraphic.
#include "core/colour/pixel_graphic.h"

#include <cstring>
#include <limits>
#include <new>

namespace plumvex {

namespace {
// Name of the allocation step, for the "<step> failed" message.
constexpr const char* kAllocateStoreStep = "Pixel store allocation";
}  // namespace

int BitCountNum(TBitCount format) {
  switch (format) {
    case bc1Bit: return 1;
    case bc4Bit: return 4;
    case bc8Bit: return 8;
    default: return 24;
  }
}

int PaletteCapacity(TBitCount format) {
  switch (format) {
    case bc1Bit: return 2;
    case bc4Bit: return 16;
    case bc8Bit: return 256;
    default: return 0;
  }
}

TPixelGraphic::TPixelGraphic() = default;
TPixelGraphic::~TPixelGraphic() = default;

void TPixelGraphic::ReleaseStore() {
  store_.reset();
  // Clearing Borrowed after freeing makes the next allocated store owned, so it is freed again.
  store_.get_deleter().Borrowed = false;
}

void TPixelGraphic::AllocateStore(int width, int height, TBitCount format, bool clear) {
  // Computed in 64 bits: a wide picture must fail here, not wrap around.
  const std::uint64_t stride =
      ((std::uint64_t(BitCountNum(format)) * std::uint64_t(width) + 31) / 32) * 4;
  const std::uint64_t size = stride * std::uint64_t(height);
  width_ = width;
  height_ = height;
  bitCount_ = format;
  if (size > std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
    // Keep the picture consistent (no geometry without a store) before raising.
    width_ = height_ = rowStride_ = imageSize_ = 0;
    throw EPGStepFailed(kAllocateStoreStep);
  }
  rowStride_ = int(stride);
  imageSize_ = int(size);
  // A zero width or height keeps that geometry with no store and leaves the palette as it was.
  if (imageSize_ == 0) return;
  // For bc24Bit the capacity is 0, so the palette is emptied (kind pNone) before the kind is set
  // to pTrueColor.
  if (ColorCount() > PaletteCapacity(format)) SetColorCount(PaletteCapacity(format));
  if (format == bc24Bit) paletteIdent_ = pTrueColor;
  store_.reset(static_cast<std::uint8_t*>(AllocatePixelMemory(std::size_t(imageSize_))));
  if (store_ && clear) std::memset(store_.get(), 0, std::size_t(imageSize_));
  if (!store_) {
    width_ = height_ = rowStride_ = imageSize_ = 0;
    throw EPGStepFailed(kAllocateStoreStep);
  }
}

void TPixelGraphic::SetSizeAndFormat(int width, int height, TBitCount format) {
  ResizeStore(width, height, format, true);
}

void TPixelGraphic::ResizeStore(int width, int height, TBitCount format, bool clear) {
  if (width < 0) throw EPGInvalidSize("Negative width");
  if (height < 0) throw EPGInvalidSize("Negative height");
  // The same geometry and format keeps the store and the palette; the pixels are reset only when
  // clear is set.
  if (width == width_ && height == height_ && format == bitCount_) {
    if (clear) ClearToBackground();
    Changed();
    return;
  }
  // The old store is freed before the new one is allocated, so only one store is held at a time; a
  // failure leaves the picture empty.
  ReleaseStore();
  AllocateStore(width, height, format, clear);
  Changed();
}

void TPixelGraphic::ClearToBackground() {
  if (!store_) return;
  // Background 0 is all-zero bytes in every format, so one memset over the whole store, padding
  // included, is enough.
  if (background_ == 0) {
    std::memset(store_.get(), 0, std::size_t(imageSize_));
  } else if (bitCount_ == bc8Bit) {
    for (int y = 0; y < height_; ++y)
      std::memset(ScanLine(y), int(background_ & 0xFF), std::size_t(width_));
  } else {
    // For 1-, 4- and 24-bit, SetPixelIndex packs the bits, nibbles or colour bytes for each pixel.
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) SetPixelIndex(x, y, background_);
  }
}

void TPixelGraphic::SetColorCount(int count) {
  if (count < 0 || count > 256) throw EPGInvalidPaletteIndex();
  // An unchanged count keeps the kind and the memo, but the colour cache is still freed below.
  if (count != ColorCount()) {
    palette_.resize(std::size_t(count), kBlack);
    paletteIdent_ = count > 0 ? pUnknown : pNone;
    InvalidateLookup();
  }
  FreeColorCache();
}

TColor TPixelGraphic::PaletteColor(int index) const {
  // pTrueColor has no entries, so the value is returned as given, without a range check.
  if (paletteIdent_ == pTrueColor) return TColor(index);
  if (index < 0 || index >= ColorCount()) throw EPGInvalidPaletteIndex();
  return palette_[std::size_t(index)];
}

void TPixelGraphic::SetPaletteColor(int index, TColor color) {
  if (paletteIdent_ == pNone || paletteIdent_ == pTrueColor) throw EPGNoPalette();
  if (index < 0 || index >= ColorCount()) throw EPGInvalidPaletteIndex();
  palette_[std::size_t(index)] = color;
  // Any edit turns a predefined kind into pUnknown and drops the memo and the cache, because
  // earlier lookups may no longer hold.
  paletteIdent_ = pUnknown;
  InvalidateLookup();
  FreeColorCache();
}

void TPixelGraphic::SetPaletteIdent(TPaletteIdent kind) {
  if (kind == paletteIdent_) return;
  switch (kind) {
    case pNone:
    case pTrueColor:
      // SetColorCount(0) leaves the kind at pNone, so the requested kind is written afterwards.
      SetColorCount(0);
      paletteIdent_ = kind;
      break;
    case pUnknown: paletteIdent_ = kind; break;
    case pOptimized252Sys16:
    case pSource: return;  // display settings only; no palette of its own
    default: {
      const auto entries = PredefinedPalette(kind);
      SetColorCount(int(entries.size()));
      for (std::size_t i = 0; i < entries.size(); ++i) SetPaletteColor(int(i), entries[i]);
      // Each SetPaletteColor in the loop resets the kind to pUnknown, so the kind is set only
      // after the loop.
      paletteIdent_ = kind;
      break;
    }
  }
  InvalidateLookup();
  FreeColorCache();
}

bool TPixelGraphic::IsGrayPalette() const {
  // An empty palette counts as gray.
  for (TColor c : palette_)
    if (GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c)) return false;
  return true;
}

void TPixelGraphic::SetUseColorCache(bool value) {
  useColorCache_ = value;
  // The memo is dropped because a lookup may depend on whether the cache is used.
  InvalidateLookup();
}

int TPixelGraphic::Brightness(TColor color) const {
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  // The weights sum to 1000, so white gives 255 x 1000 x 3 / 1000 = 765.
  return (299 * r + 587 * g + 114 * b) * 3 / 1000;
}

bool TPixelGraphic::InRange(int x, int y) const {
  // The store is required as well as the coordinates, so a picture without a store is out of range
  // everywhere.
  if (store_ && x >= 0 && y >= 0 && x < width_ && y < height_) return true;
  if (raiseOnOutOfRange_) throw EPGXYIndexOutOfRange();
  return false;
}

std::uint32_t TPixelGraphic::GetPixelIndex(int x, int y) const {
  if (!InRange(x, y)) return background_;
  const std::uint8_t* row = ScanLine(y);
  switch (bitCount_) {
    // Pixel 0 is the high bit of its byte: x = 10 reads bit 5 of byte 1.
    case bc1Bit: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    // Even x is the high nibble, odd x the low one.
    case bc4Bit: return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
    case bc8Bit: return row[x];
    default: {
      // Rows hold blue, green, red; RGB puts them back in TColor order.
      const std::uint8_t* p = row + std::size_t(x) * 3;
      return RGB(p[2], p[1], p[0]);
    }
  }
}

void TPixelGraphic::SetPixelIndex(int x, int y, std::uint32_t value) {
  if (!InRange(x, y)) return;
  std::uint8_t* row = ScanLine(y);
  switch (bitCount_) {
    case bc1Bit: {
      const std::uint8_t mask = std::uint8_t(0x80 >> (x & 7));
      row[x >> 3] = value == 1 ? std::uint8_t(row[x >> 3] | mask) : std::uint8_t(row[x >> 3] & ~mask);
      break;
    }
    case bc4Bit:
      if (x & 1)
        row[x >> 1] = std::uint8_t((row[x >> 1] & 0xF0) | (value & 0x0F));
      else
        row[x >> 1] = std::uint8_t((row[x >> 1] & 0x0F) | ((value & 0x0F) << 4));
      break;
    case bc8Bit: row[x] = std::uint8_t(value); break;
    default: {
      std::uint8_t* p = row + std::size_t(x) * 3;
      p[0] = GetBValue(value);
      p[1] = GetGValue(value);
      p[2] = GetRValue(value);
    }
  }
}

TColor TPixelGraphic::GetPixelColor(int x, int y) const {
  if (bitCount_ == bc24Bit) return GetPixelIndex(x, y);
  // Palette formats go through PaletteColor, so a stored index at or beyond ColorCount raises
  // EPGInvalidPaletteIndex.
  return PaletteColor(int(GetPixelIndex(x, y)));
}

void TPixelGraphic::SetPixelColor(int x, int y, TColor color) {
  if (bitCount_ == bc24Bit)
    SetPixelIndex(x, y, color);
  else
    SetPixelIndex(x, y, std::uint32_t(NearestColorIndex(color)));
}

void TPixelGraphic::EndUpdate() {
  // Calls beyond the matching count are ignored rather than going negative; only the step to 0
  // fires OnChange.
  if (updateCounter_ > 0 && --updateCounter_ == 0) Changed();
}

void TPixelGraphic::Changed() {
  if (updateCounter_ == 0 && OnChange) OnChange(*this);
}

bool TPixelGraphic::ReportRow(int row, int lastRow) {
  // With no handler no abort can be asked for, so the callers' row loops run to the end.
  if (!OnProgress) return false;
  bool abort = false;
  OnProgress(*this, row, lastRow, abort);
  return abort;
}

}  // namespace plumvex
