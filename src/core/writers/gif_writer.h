#pragma once
// The GIF file writer: one picture of at most 256 distinct colours as a
// single-image GIF89a file, optionally interlaced, optionally with one
// transparent colour.
//
// File layout (little-endian numbers):
//   "GIF89a" | screen width, height | 0x80 | (ColorTableBits(C) - 1) | 0 | 0
//   | global colour table of 2^ColorTableBits(C) entries (unused ones black)
//   | graphic control extension 21 F9 04 flags 0000 index 00 (always present)
//   | image descriptor 2C 0000 0000 width height 0x40-if-interlaced
//   | LZW image data (gif_lzw.h)
//   | comment extension 21 FE 7E <kGifCreditText> 00 | trailer 3B
// The palette is built from the picture itself, in the order in which colours
// are first met in file row order, so the bytes depend only on the pixels and
// the two flags. Callers cut the credit comment off after writing; it must
// stay the last block before the trailer.
//
// Progress: the module keeps no handler of its own. A caller that wants
// reports passes a TPercentProgress (the "GIF progress handler"); it gets the
// LZW coder's reports for pictures of more than 100000 pixels and a final 100.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/platform/bitmap.h"
#include "core/platform/color.h"
#include "core/platform/pixel_memory.h"
#include "core/platform/progress.h"

namespace plumvex {

// GIF's 16-bit fields cannot describe wider or taller pictures.
constexpr int kMaxGifSide = 65535;

// The credit comment every file carries until the caller cuts it off: 126
// printable ASCII bytes (one sub-block of length 0x7E), no byte 0xFE.
inline constexpr std::string_view kGifCreditText =
    "Made with Plumvex v1.65 - a picture compressor for the web. This comment is "
    "cut off again once the file is written. Thank you!";
static_assert(kGifCreditText.size() == 126);

// The palette, index buffer and transparent index of the one image of a file.
struct TGifFrame {
  std::vector<TColor> Palette;        // distinct colours in first-seen order, at most 256
  // width * height palette indices, rows in file order (pixel memory: the
  // buffer is written whole, never cleared first)
  std::vector<std::uint8_t, TPixelAllocator<std::uint8_t>> Indexes;
  int TransparentIndex = -1;          // palette index of the transparent colour; -1: none
};

// Rows of a picture `height` rows high in the order they go into the file:
// 0..height-1, or the four GIF89a interlace passes (every 8th row from 0, every
// 8th from 4, every 4th from 2, every 2nd from 1).
std::vector<int> GifRowOrder(int height, bool interlaced);

// Converts `bitmap` to 24 bits per pixel in place, then builds `frame`: palette
// in first-seen order over the rows in file order, one index per pixel, and,
// when `transparent` is set, the index of `transparentColor` if some pixel has
// it. Returns false on the 257th distinct colour (the bitmap stays 24-bit).
bool BuildFrameIndexes(TBitmap& bitmap, bool interlaced, bool transparent,
                       TColor transparentColor, TGifFrame& frame);

// Appends one comment extension holding `text` in sub-blocks of at most 255
// bytes; appends nothing for an empty text.
void WriteGifComment(std::vector<std::uint8_t>& stream, std::string_view text);

// Appends the complete file to `stream`. Returns false (and the stream content
// is not a file) when the picture holds more than 256 distinct colours. Throws
// EInvalidGraphic, before touching `bitmap`, for an empty picture or one wider
// or taller than kMaxGifSide. Converts `bitmap` to 24 bits per pixel otherwise.
bool EncodeGif(std::vector<std::uint8_t>& stream, TBitmap& bitmap, bool interlaced,
               bool transparent, TColor transparentColor,
               const TPercentProgress& gifProgressHandler = {});

// EncodeGif without the conversion: `bitmap` stays as it is, so that a caller
// that has no use for the 24-bit form does not pay 3 bytes per pixel for it.
bool EncodeGifKeeping(std::vector<std::uint8_t>& stream, const TBitmap& bitmap, bool interlaced,
                      bool transparent, TColor transparentColor,
                      const TPercentProgress& gifProgressHandler = {});

// Builds the whole file in memory and, only when that succeeded, creates or
// replaces `fileName` with it. Returns false for more than 256 distinct colours
// and then leaves any existing file untouched. Throws EInvalidGraphic as
// EncodeGif does and EFileError when the file cannot be written. Converts
// `bitmap` to 24 bits per pixel in place, as the callers expect.
bool SaveGifFile(const std::filesystem::path& fileName, TBitmap& bitmap, bool interlaced,
                 bool transparent, TColor transparentColor,
                 const TPercentProgress& gifProgressHandler = {});

}  // namespace plumvex
