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

bool BuildFrameIndexes(TBitmap& bitmap, bool interlaced, bool transparent,
                       TColor transparentColor, TGifFrame& frame) {
  if (bitmap.BitsPerPixel() != 24) bitmap = ToTrueColor(bitmap);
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

bool EncodeGif(std::vector<std::uint8_t>& stream, TBitmap& bitmap, bool interlaced,
               bool transparent, TColor transparentColor,
               const TPercentProgress& gifProgressHandler) {
  CheckGifSize(bitmap);
  TGifFrame frame;
  if (!BuildFrameIndexes(bitmap, interlaced, transparent, transparentColor, frame)) return false;

  const int width = bitmap.Width();
  const int height = bitmap.Height();
  WriteScreenAndColorTable(stream, width, height, frame.Palette);
  WriteGraphicControl(stream, frame.TransparentIndex);
  WriteImageDescriptor(stream, width, height, interlaced);
  LzwEncode(frame.Indexes, int(frame.Palette.size()), width, stream, gifProgressHandler);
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
