#pragma once
// The palette picture of the colour reduction and its holder.
//
// A TPixelGraphic is a rectangular pixel store of 1, 4, 8 or 24 bits per pixel
// laid out as a bottom-up device-independent bitmap (rows padded to 4 bytes,
// row 0 = the top row stored last), a palette of up to 256 TColor entries, a
// palette kind and the settings of the reduction. The pipelines use two per
// run: a source picture filled with LoadFromBitmap, and the work image held by
// a TPGImage, which they size, give a palette (SetPaletteIdent or
// CreateOptimizedPalette), fill with ConvertFrom and hand on with SaveToBitmap.
//
// Every result (palette entries, pixel indexes) is fixed down to the last tie
// rule, because the GIF files written from it are compared byte for byte.
// Everything runs on the caller's thread; nothing is shared between pictures.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/colour/pixel_graphic_errors.h"
#include "core/colour/predefined_palettes.h"
#include "core/platform/bitmap.h"
#include "core/platform/color.h"
#include "core/platform/pixel_memory.h"

namespace plumvex {

// Pixel format: bits per pixel of the store.
enum TBitCount : std::uint8_t { bc1Bit = 0, bc4Bit = 1, bc8Bit = 2, bc24Bit = 3 };

// 1, 4, 8 or 24.
int BitCountNum(TBitCount format);
// Palette entries a format can hold: 2, 16, 256, or 0 for bc24Bit.
int PaletteCapacity(TBitCount format);

class TPixelGraphic;

// Frees a pixel graphic's own store; the store of a view
// (TPixelGraphic::ViewOf) belongs to its bitmap and is left alone.
struct TPixelStoreDeleter {
  bool Borrowed = false;
  void operator()(std::uint8_t* block) const noexcept {
    if (!Borrowed) FreePixelMemory(block);
  }
};

// Plain notification (change, progress start, progress end).
using TPGNotifyEvent = std::function<void(TPixelGraphic& sender)>;
// Fired after each processed row: step = row index from the top, max = last
// row index (0 for a one-row picture). Setting abort stops after this row.
using TPGProgressEvent = std::function<void(TPixelGraphic& sender, int step, int max, bool& abort)>;

// A drawing rectangle on a canvas: Left/Top inclusive, Right/Bottom exclusive.
struct TDrawRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// The in-memory palette picture on which all colour reduction works.
class TPixelGraphic {
 public:
  TPixelGraphic();
  ~TPixelGraphic();
  TPixelGraphic(const TPixelGraphic&) = delete;
  TPixelGraphic& operator=(const TPixelGraphic&) = delete;

  // ---- Geometry and store ----
  int Width() const { return width_; }
  int Height() const { return height_; }
  TBitCount BitCount() const { return bitCount_; }
  // Bytes per row: ((bits per pixel x Width + 31) div 32) x 4.
  int RowStride() const { return rowStride_; }
  // RowStride x Height; 0 when there is no store.
  int ImageSize() const { return imageSize_; }
  // True while a pixel store exists (Width and Height above 0).
  bool HasStore() const { return store_ != nullptr; }
  // The whole store, bottom row first; null when there is none.
  std::uint8_t* Bits() { return store_.get(); }
  const std::uint8_t* Bits() const { return store_.get(); }
  // Row y counted from the top (0 = top). Only valid while HasStore().
  std::uint8_t* ScanLine(int y) {
    return store_.get() + std::size_t(rowStride_) * std::size_t(height_ - 1 - y);
  }
  const std::uint8_t* ScanLine(int y) const {
    return store_.get() + std::size_t(rowStride_) * std::size_t(height_ - 1 - y);
  }

  // Raises EPGInvalidSize "Negative width" / "Negative height". The current
  // geometry again clears every pixel to Background and keeps the palette;
  // a new geometry reallocates a zeroed store, truncates the palette to the
  // format's capacity and makes a bc24Bit picture pTrueColor. A store whose
  // size does not fit ImageSize or memory raises EPixelGraphic
  // "<step> failed" and leaves the picture empty. Fires OnChange.
  void SetSizeAndFormat(int width, int height, TBitCount format);

  // ---- Palette ----
  int ColorCount() const { return int(palette_.size()); }
  // Resizes the palette (new entries black); kind pUnknown for Count > 0,
  // pNone for 0; frees the colour cache in every case. Counts outside 0..256
  // raise EPGInvalidPaletteIndex.
  void SetColorCount(int count);
  // pTrueColor returns the index itself as a colour; otherwise an index
  // outside 0..ColorCount - 1 raises EPGInvalidPaletteIndex.
  TColor PaletteColor(int index) const;
  // Raises EPGNoPalette for pNone/pTrueColor, EPGInvalidPaletteIndex outside
  // the palette; makes the kind pUnknown.
  void SetPaletteColor(int index, TColor color);
  // The palette entries in index order.
  const std::vector<TColor>& Palette() const { return palette_; }
  TPaletteIdent PaletteIdent() const { return paletteIdent_; }
  // Loads a predefined palette (or clears it for pNone/pTrueColor); no-op when
  // the kind is already current; pOptimized252Sys16 and pSource change nothing.
  void SetPaletteIdent(TPaletteIdent kind);
  // True when every palette entry has red = green = blue (computed on demand).
  bool IsGrayPalette() const;

  // ---- Pixel access ----
  // Raw value: palette index, or the colour for bc24Bit. Outside the picture:
  // Background, or EPGXYIndexOutOfRange when RaiseOnOutOfRange is set.
  std::uint32_t GetPixelIndex(int x, int y) const;
  // 1-bit: 1 sets, anything else clears; 4-bit: low nibble; 8-bit: low byte;
  // 24-bit: the colour. Out-of-range writes are ignored (or raise).
  void SetPixelIndex(int x, int y, std::uint32_t value);
  TColor GetPixelColor(int x, int y) const;
  // bc24Bit stores the colour; otherwise NearestColorIndex(color).
  void SetPixelColor(int x, int y, TColor color);

  // ---- Settings of the reduction ----
  std::uint32_t Background() const { return background_; }
  void SetBackground(std::uint32_t value) { background_ = value; }
  bool Dither() const { return dither_; }
  void SetDither(bool value) { dither_ = value; }
  void SetUseColorCache(bool value);
  bool RaiseOnOutOfRange() const { return raiseOnOutOfRange_; }
  void SetRaiseOnOutOfRange(bool value) { raiseOnOutOfRange_ = value; }

  // Brightness 0..765: (299R + 587G + 114B) x 3 div 1000.
  int Brightness(TColor color) const;

  // ---- Colour reduction ----
  // Gives this picture a palette of at most colorCount colours chosen for
  // `source`: median cut over a 5-6-5 histogram for bc24Bit sources, an octree
  // over the used palette colours otherwise. Pixels are not touched.
  void CreateOptimizedPalette(const TPixelGraphic& source, int colorCount, bool addSys16Colors);
  // Palette index for a colour by the palette kind; memoised; raises
  // EPGNoPalette for pNone.
  int NearestColorIndex(TColor color);
  // Fills this picture from a source of the same size, serpentine, with
  // Floyd-Steinberg error diffusion when Dither is set and the format is not
  // bc24Bit. Fires OnProgressStart, OnProgress per row, OnProgressEnd, OnChange.
  void ConvertFrom(const TPixelGraphic& source);
  // Releases the inverse colour map; the next lookup rebuilds it.
  void FreeColorCache();

  // ---- Exchange with device bitmaps ----
  // Takes the bitmap's size, depth, colour table and pixels unchanged, then
  // detects the palette kind. Fires OnChange after the read and after the
  // detection.
  void LoadFromBitmap(const TBitmap& bitmap);
  // A read-only picture that shows `bitmap`'s pixels without copying them,
  // for a source that is only read (a reduction's source): geometry, palette
  // and kind as LoadFromBitmap gives them, at no cost in memory. `bitmap` must
  // stay alive and unchanged while the view exists. A bitmap whose block is
  // not of the store's layout is copied instead.
  static std::unique_ptr<const TPixelGraphic> ViewOf(const TBitmap& bitmap);
  // Replaces `bitmap` with this picture: same depth, a colour table of exactly
  // ColorCount entries and the same pixel bytes.
  void SaveToBitmap(TBitmap& bitmap) const;
  // Paints the picture onto a device bitmap, stretched to `rect` (clipped to
  // the canvas). Colours go to the canvas through its colour table (nearest
  // entry; a 1-bit canvas without a table is black and white). At the
  // picture's own size the pixels arrive unchanged.
  void Draw(TBitmap& canvas, const TDrawRect& rect) const;

  // ---- Events ----
  TPGNotifyEvent OnChange;
  TPGProgressEvent OnProgress;
  TPGNotifyEvent OnProgressStart;
  TPGNotifyEvent OnProgressEnd;

  // While the update counter is above 0, OnChange is held back; lowering it
  // to 0 fires OnChange once.
  void BeginUpdate() { ++updateCounter_; }
  void EndUpdate();
  // Fires OnChange unless an update is in progress.
  void Changed();

 private:
  // The conversion loop works on local copies of the lookup state.
  friend class TConversionKernel;

  // Storage helpers.
  void ReleaseStore();
  // `clear` false leaves the new store's bytes unset, for a caller that
  // overwrites the whole store at once.
  void AllocateStore(int width, int height, TBitCount format, bool clear = true);
  // SetSizeAndFormat, optionally without clearing the pixels.
  void ResizeStore(int width, int height, TBitCount format, bool clear);
  void ClearToBackground();
  bool InRange(int x, int y) const;
  void InvalidateLookup() { memoValid_ = false; }
  void DetectPaletteIdent();
  // Fires OnProgress for `row`; true when the handler asked to stop.
  bool ReportRow(int row, int lastRow);

  // Colour lookup.
  int LookupByKind(TColor color);
  int LookupInColorCache(TColor color);
  int ExactSearch(TColor color) const;
  void BuildColorCache();

  // Palette builders.
  void MedianCut(const TPixelGraphic& source, int target);
  void Octree(const TPixelGraphic& source, int target);

  // Conversion loops.
  void ConvertRows(const TPixelGraphic& source, bool dithering);

  int width_ = 0;
  int height_ = 0;
  TBitCount bitCount_ = bc24Bit;
  int rowStride_ = 0;
  int imageSize_ = 0;
  std::unique_ptr<std::uint8_t[], TPixelStoreDeleter> store_;

  std::uint32_t background_ = 0;
  bool dither_ = true;
  bool useColorCache_ = true;
  bool raiseOnOutOfRange_ = false;

  std::vector<TColor> palette_;
  TPaletteIdent paletteIdent_ = pNone;

  // Inverse colour map: one palette index per 5-6-5 cell plus a claimed bit
  // per cell; built on first use after a palette change.
  std::unique_ptr<std::uint8_t[]> cacheMap_;
  std::unique_ptr<std::uint8_t[]> cacheClaimed_;
  bool cacheInvalid_ = true;

  // Result of the last colour lookup.
  TColor memoColor_ = 0;
  int memoIndex_ = 0;
  bool memoValid_ = false;

  int updateCounter_ = 0;
};

// Holder component that owns one TPixelGraphic (the work image) and forwards
// its events. Its display-preparation thread never does work in this program,
// so none is created; the accessor's "stop the thread first" is a no-op.
class TPGImage {
 public:
  // Starts with a fresh empty picture.
  TPGImage();
  ~TPGImage();
  TPGImage(const TPGImage&) = delete;
  TPGImage& operator=(const TPGImage&) = delete;

  // The owned picture (never null after construction unless set to none).
  TPixelGraphic* PixelGraphic() { return graphic_.get(); }
  // Frees the previous picture, takes ownership of `graphic` (or none),
  // connects its events to the forwarding handlers and recomputes the
  // display size.
  void SetPixelGraphic(std::unique_ptr<TPixelGraphic> graphic);

  // Display size: the owned picture's width and height (0 x 0 for none).
  int DisplayWidth() const { return displayWidth_; }
  int DisplayHeight() const { return displayHeight_; }

  // Forwarded events; Sender, Step, Max and Abort pass through unchanged.
  TPGProgressEvent OnPixelGraphicProgress;
  TPGNotifyEvent OnPixelGraphicProgressStart;
  TPGNotifyEvent OnPixelGraphicProgressEnd;
  TPGNotifyEvent OnPixelGraphicChange;

 private:
  void ConnectEvents();
  void UpdateDisplaySize();

  std::unique_ptr<TPixelGraphic> graphic_;
  int displayWidth_ = 0;
  int displayHeight_ = 0;
};

}  // namespace plumvex
