#include "core/writers/gif_writer.h"

#include "core/platform/file_replace.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>

#include "core/platform/errors.h"
#include "core/writers/gif_lzw.h"

namespace plumvex {
namespace {

constexpr int kMaxColors = 256;

// Exact-colour lookup from colour to palette index. Palette entries are
// unique, so any exact lookup gives the same index as the linear first-match
// search over the palette in first-seen order; this one is just faster.
class TColorIndexTable {
 public:
  TColorIndexTable() { keys_.fill(kEmpty); }

  // Index of `c`, or -1 when it is not in the palette yet.
  int Find(TColor c) const {
    for (std::size_t s = SlotOf(c);; s = (s + 1) & kMask) {
      if (keys_[s] == c) return values_[s];
      if (keys_[s] == kEmpty) return -1;
    }
  }
  void Add(TColor c, int index) {
    std::size_t s = SlotOf(c);
    while (keys_[s] != kEmpty) s = (s + 1) & kMask;
    keys_[s] = c;
    values_[s] = std::uint8_t(index);
  }

 private:
  // Four times the largest palette keeps probe runs short.
  static constexpr std::size_t kSlots = 1024;
  static constexpr std::size_t kMask = kSlots - 1;
  static constexpr TColor kEmpty = 0xFFFFFFFFu;  // no 00BBGGRR colour has a top byte
  static std::size_t SlotOf(TColor c) { return (c * 2654435761u) >> 22; }

  std::array<TColor, kSlots> keys_{};
  std::array<std::uint8_t, kSlots> values_{};
};

void PutByte(std::vector<std::uint8_t>& s, int b) { s.push_back(std::uint8_t(b)); }
void PutWord(std::vector<std::uint8_t>& s, int w) {
  s.push_back(std::uint8_t(w & 0xFF));
  s.push_back(std::uint8_t((w >> 8) & 0xFF));
}

void WriteScreenAndColorTable(std::vector<std::uint8_t>& s, int width, int height,
                              const std::vector<TColor>& palette) {
  const int tableBits = ColorTableBits(int(palette.size()));
  for (char ch : std::string_view("GIF89a")) PutByte(s, ch);
  PutWord(s, width);
  PutWord(s, height);
  // Global colour table present, colour resolution 0, not sorted, table size.
  PutByte(s, 0x80 | (tableBits - 1));
  PutByte(s, 0);  // background colour index
  PutByte(s, 0);  // pixel aspect ratio
  for (int i = 0; i < (1 << tableBits); ++i) {
    const TColor c = i < int(palette.size()) ? palette[i] : kBlack;
    PutByte(s, GetRValue(c));
    PutByte(s, GetGValue(c));
    PutByte(s, GetBValue(c));
  }
}

// Written even without transparency, so every file has the same block layout.
void WriteGraphicControl(std::vector<std::uint8_t>& s, int transparentIndex) {
  const bool flagged = transparentIndex >= 0;
  PutByte(s, 0x21);
  PutByte(s, 0xF9);
  PutByte(s, 0x04);
  PutByte(s, flagged ? 0x01 : 0x00);  // disposal 0, no user input, transparency flag
  PutWord(s, 0);                      // delay time
  PutByte(s, flagged ? transparentIndex : 0);
  PutByte(s, 0x00);
}

void WriteImageDescriptor(std::vector<std::uint8_t>& s, int width, int height, bool interlaced) {
  PutByte(s, 0x2C);
  PutWord(s, 0);
  PutWord(s, 0);
  PutWord(s, width);
  PutWord(s, height);
  PutByte(s, interlaced ? 0x40 : 0x00);  // no local colour table
}

void CheckGifSize(const TBitmap& bitmap) {
  if (bitmap.Empty())
    throw EInvalidGraphic("Cannot write an empty picture as GIF");
  if (bitmap.Width() > kMaxGifSide || bitmap.Height() > kMaxGifSide)
    throw EInvalidGraphic("Picture too large for GIF: " + std::to_string(bitmap.Width()) + "x" +
                          std::to_string(bitmap.Height()) +
                          " pixels (GIF allows at most 65535 pixels per side)");
}

}  // namespace

std::vector<int> GifRowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(std::size_t(height > 0 ? height : 0));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  // The four interlace passes: (first row, step). Passes without rows in a
  // short picture simply add nothing.
  constexpr std::array<std::array<int, 2>, 4> kPasses{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
  for (const auto& [first, step] : kPasses)
    for (int y = first; y < height; y += step) rows.push_back(y);
  return rows;
}

namespace {

// BuildFrameIndexes for a picture that is 24-bit already.
bool BuildTrueColorIndexes(const TBitmap& bitmap, bool interlaced, bool transparent,
                           TColor transparentColor, TGifFrame& frame) {
  frame.Palette.clear();
  frame.TransparentIndex = -1;
  const int width = bitmap.Width();
  frame.Indexes.resize(std::size_t(width) * std::size_t(bitmap.Height()));

  TColorIndexTable lookup;
  std::uint8_t* out = frame.Indexes.data();
  for (int y : GifRowOrder(bitmap.Height(), interlaced)) {
    const std::uint8_t* p = bitmap.Row(y);
    for (int x = 0; x < width; ++x, p += 3) {
      const TColor c = RGB(p[2], p[1], p[0]);
      int index = lookup.Find(c);
      if (index < 0) {
        if (int(frame.Palette.size()) == kMaxColors) return false;
        index = int(frame.Palette.size());
        frame.Palette.push_back(c);
        lookup.Add(c, index);
      }
      *out++ = std::uint8_t(index);
    }
  }
  if (transparent) {
    // Only the colour's bytes count (the top byte of a TColor is not a colour).
    const int index = lookup.Find(transparentColor & 0xFFFFFF);
    if (index >= 0) frame.TransparentIndex = index;
  }
  return true;
}

}  // namespace

bool BuildFrameIndexes(TBitmap& bitmap, bool interlaced, bool transparent,
                       TColor transparentColor, TGifFrame& frame) {
  if (bitmap.BitsPerPixel() != 24) bitmap = ToTrueColor(bitmap);
  return BuildTrueColorIndexes(bitmap, interlaced, transparent, transparentColor, frame);
}

void WriteGifComment(std::vector<std::uint8_t>& stream, std::string_view text) {
  if (text.empty()) return;
  PutByte(stream, 0x21);
  PutByte(stream, 0xFE);
  while (!text.empty()) {
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    PutByte(stream, int(n));
    stream.insert(stream.end(), text.begin(), text.begin() + n);
    text.remove_prefix(n);
  }
  PutByte(stream, 0x00);
}

namespace {

// Index of pixel x of a 1-, 4- or 8-bit row.
template <int Bits>
int PaletteIndexAt(const std::uint8_t* row, int x) {
  if constexpr (Bits == 8) return row[x];
  else if constexpr (Bits == 4) return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
  else return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// The GIF index of every bitmap index of a palette bitmap, or -1 for an index
// no pixel uses. The GIF palette follows the colours in first-seen order, so
// two bitmap indexes of the same colour share an entry, and an index beyond
// the colour table shows black (as ToTrueColor makes it).
class TPaletteTranslation {
 public:
  TPaletteTranslation() { gifIndex_.fill(-1); }

  // Scans the rows in file order until every index the depth allows is met.
  template <int Bits>
  void Build(const TBitmap& bitmap, const std::vector<int>& rows, std::vector<TColor>& palette,
             TColorIndexTable& lookup) {
    const int width = bitmap.Width();
    int unmet = 1 << Bits;
    for (int y : rows) {
      const std::uint8_t* row = bitmap.Row(y);
      for (int x = 0; x < width; ++x) {
        const int i = PaletteIndexAt<Bits>(row, x);
        if (gifIndex_[std::size_t(i)] >= 0) continue;
        gifIndex_[std::size_t(i)] = std::int16_t(EntryFor(bitmap, i, palette, lookup));
        if (--unmet == 0) return;
      }
    }
  }

  // One row in GIF indexes.
  template <int Bits>
  void Translate(const std::uint8_t* row, int width, std::uint8_t* out) const {
    for (int x = 0; x < width; ++x)
      out[x] = std::uint8_t(gifIndex_[std::size_t(PaletteIndexAt<Bits>(row, x))]);
  }

 private:
  // At most 256 bitmap indexes: the palette cannot overflow.
  static int EntryFor(const TBitmap& bitmap, int i, std::vector<TColor>& palette,
                      TColorIndexTable& lookup) {
    const std::vector<TColor>& table = bitmap.Palette();
    const TColor c = std::size_t(i) < table.size() ? table[std::size_t(i)] & 0xFFFFFF : kBlack;
    int index = lookup.Find(c);
    if (index < 0) {
      index = int(palette.size());
      palette.push_back(c);
      lookup.Add(c, index);
    }
    return index;
  }

  std::array<std::int16_t, 256> gifIndex_;
};

// The image data of a palette bitmap, translated row by row into the coder:
// no index buffer of the whole picture.
template <int Bits>
void EncodePaletteRows(const TBitmap& bitmap, const std::vector<int>& rows,
                       const TPaletteTranslation& translation, TLzwEncoder& encoder) {
  std::vector<std::uint8_t> line(std::size_t(bitmap.Width()));
  for (int y : rows) {
    translation.Translate<Bits>(bitmap.Row(y), bitmap.Width(), line.data());
    encoder.Add(line);
  }
}

void WriteImageHeaders(std::vector<std::uint8_t>& stream, int width, int height,
                       const std::vector<TColor>& palette, int transparentIndex,
                       bool interlaced) {
  WriteScreenAndColorTable(stream, width, height, palette);
  WriteGraphicControl(stream, transparentIndex);
  WriteImageDescriptor(stream, width, height, interlaced);
}

// EncodeGif for 1-, 4- and 8-bit bitmaps (the colour reduction's results):
// the same palette and indexes as BuildFrameIndexes gives for the 24-bit form,
// worked out per palette index instead of per pixel.
void EncodePaletteBitmap(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                         bool interlaced, bool transparent, TColor transparentColor,
                         const TPercentProgress& progress) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  const std::vector<int> rows = GifRowOrder(height, interlaced);
  std::vector<TColor> palette;
  TColorIndexTable lookup;
  TPaletteTranslation translation;
  const int bits = bitmap.BitsPerPixel();
  if (bits == 8) translation.Build<8>(bitmap, rows, palette, lookup);
  else if (bits == 4) translation.Build<4>(bitmap, rows, palette, lookup);
  else translation.Build<1>(bitmap, rows, palette, lookup);
  const int transparentIndex = transparent ? lookup.Find(transparentColor & 0xFFFFFF) : -1;

  // Room for the image data at its worst (a 12-bit code per index, a length
  // byte per 255 bytes), so the stream never grows by copying itself.
  // Untouched room costs no memory.
  const std::size_t pixels = std::size_t(width) * std::size_t(height);
  stream.reserve(stream.size() + 1024 + pixels / 2 * 3 + pixels / 128);
  WriteImageHeaders(stream, width, height, palette, transparentIndex, interlaced);
  TLzwEncoder encoder(std::size_t(width) * std::size_t(height), int(palette.size()), width,
                      stream, progress);
  if (bits == 8) EncodePaletteRows<8>(bitmap, rows, translation, encoder);
  else if (bits == 4) EncodePaletteRows<4>(bitmap, rows, translation, encoder);
  else EncodePaletteRows<1>(bitmap, rows, translation, encoder);
  encoder.Finish();
}

}  // namespace

bool EncodeGif(std::vector<std::uint8_t>& stream, TBitmap& bitmap, bool interlaced,
               bool transparent, TColor transparentColor,
               const TPercentProgress& gifProgressHandler) {
  CheckGifSize(bitmap);
  if (!EncodeGifKeeping(stream, bitmap, interlaced, transparent, transparentColor,
                        gifProgressHandler))
    return false;
  // The caller gets the picture back in 24 bits, as from the general path;
  // converted last, once the image data no longer needs memory.
  if (bitmap.BitsPerPixel() != 24) bitmap = ToTrueColor(bitmap);
  return true;
}

bool EncodeGifKeeping(std::vector<std::uint8_t>& stream, const TBitmap& bitmap, bool interlaced,
                      bool transparent, TColor transparentColor,
                      const TPercentProgress& gifProgressHandler) {
  CheckGifSize(bitmap);
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  const int bits = bitmap.BitsPerPixel();
  if (bits == 1 || bits == 4 || bits == 8) {
    EncodePaletteBitmap(stream, bitmap, interlaced, transparent, transparentColor,
                        gifProgressHandler);
  } else {
    TGifFrame frame;
    if (!BuildTrueColorIndexes(bitmap, interlaced, transparent, transparentColor, frame))
      return false;
    WriteImageHeaders(stream, width, height, frame.Palette, frame.TransparentIndex, interlaced);
    LzwEncode(frame.Indexes, int(frame.Palette.size()), width, stream, gifProgressHandler);
  }
  if (gifProgressHandler) gifProgressHandler(100);
  WriteGifComment(stream, kGifCreditText);
  PutByte(stream, 0x3B);
  return true;
}

bool SaveGifFile(const std::filesystem::path& fileName, TBitmap& bitmap, bool interlaced,
                 bool transparent, TColor transparentColor,
                 const TPercentProgress& gifProgressHandler) {
  std::vector<std::uint8_t> file;
  if (!EncodeGif(file, bitmap, interlaced, transparent, transparentColor, gifProgressHandler))
    return false;
  // Replaced in one rename: a failed write never leaves half a GIF under the name.
  WriteFileReplacing(fileName, file);
  return true;
}

}  // namespace plumvex
