#include "support/fixture_gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace plumvex::test {
namespace {

int Append(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

void Check(int result) {
  if (result == GIF_ERROR) throw std::runtime_error("cannot make the GIF fixture");
}

}  // namespace

std::vector<std::uint8_t> MakeGif(const TGifFixture& f) {
  std::vector<std::uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, Append, &error);
  if (!gif) throw std::runtime_error("cannot make the GIF fixture");
  std::vector<GifColorType> colors;
  for (TColor c : f.Palette) colors.push_back({GetRValue(c), GetGValue(c), GetBValue(c)});
  ColorMapObject* map = GifMakeMapObject(int(colors.size()), colors.data());
  EGifSetGifVersion(gif, true);
  Check(EGifPutScreenDesc(gif, f.ScreenWidth, f.ScreenHeight, 8, 0, map));
  for (const TGifFrame& frame : f.Frames) {
    if (frame.Transparent >= 0) {
      const GifByteType gce[4] = {0x01, 0, 0, GifByteType(frame.Transparent)};
      Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce));
    }
    Check(EGifPutImageDesc(gif, frame.Left, frame.Top, frame.Width, frame.Height,
                           frame.Interlaced, nullptr));
    std::vector<int> rows;
    if (frame.Interlaced) {
      const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < frame.Height; y += step[pass]) rows.push_back(y);
    } else {
      for (int y = 0; y < frame.Height; ++y) rows.push_back(y);
    }
    for (int y : rows) {
      std::vector<GifPixelType> line(frame.Indices.begin() + std::ptrdiff_t(y) * frame.Width,
                                     frame.Indices.begin() + std::ptrdiff_t(y + 1) * frame.Width);
      Check(EGifPutLine(gif, line.data(), frame.Width));
    }
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

GifFileType* OpenGifInMemory(TGifMemorySource& source, int* error) {
  auto read = [](GifFileType* g, GifByteType* buf, int n) -> int {
    auto* s = static_cast<TGifMemorySource*>(g->UserData);
    const std::size_t k = std::min<std::size_t>(std::size_t(n), s->Data->size() - s->Pos);
    std::memcpy(buf, s->Data->data() + s->Pos, k);
    s->Pos += k;
    return int(k);
  };
  return DGifOpen(&source, read, error);
}

}  // namespace plumvex::test
