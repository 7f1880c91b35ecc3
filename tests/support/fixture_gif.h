#pragma once
// Small GIF files made with giflib for the reader tests: logical screen,
// frame position, interlacing, transparency and a second image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/platform/color.h"

namespace plumvex::test {

// One image of the generated GIF: its frame and its indices (rows top to
// bottom, in display order; the generator interlaces them when asked).
struct TGifFrame {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Interlaced = false;
  int Transparent = -1;  // transparent index of its graphic control extension
  std::vector<std::uint8_t> Indices;
};

struct TGifFixture {
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  std::vector<TColor> Palette;  // global colour table (a power of two in size)
  std::vector<TGifFrame> Frames;
};

std::vector<std::uint8_t> MakeGif(const TGifFixture& fixture);

}  // namespace plumvex::test

struct GifFileType;

namespace plumvex::test {

// Where giflib reads a file held in memory; must outlive the handle.
struct TGifMemorySource {
  const std::vector<std::uint8_t>* Data = nullptr;
  std::size_t Pos = 0;
};

// Opens the file of `source` with giflib for reading; close it with
// DGifCloseFile. Null on failure, with giflib's error code in `error`.
GifFileType* OpenGifInMemory(TGifMemorySource& source, int* error);

}  // namespace plumvex::test
