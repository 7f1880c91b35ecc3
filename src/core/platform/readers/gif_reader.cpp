// GIF decoder over giflib, reading the first image only.
//
// The picture has the size of the logical screen (grown to hold the frame if
// the frame sticks out; a very large screen is cut to the frame's edges, see
// kFreeScreenPixels). A picture whose every pixel is covered by an opaque
// one of the frame is 8 bits with the frame's colour table. Transparent
// pixels and those outside the frame (which browsers show transparent too)
// make it a 24-bit picture with an alpha plane (bitmap.h): they take the
// reader's background colour in the rows and alpha 0 in the plane, so that
// results which hold transparency keep it.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

constexpr std::uint8_t kGif87[] = {'G', 'I', 'F', '8', '7', 'a'};
constexpr std::uint8_t kGif89[] = {'G', 'I', 'F', '8', '9', 'a'};
constexpr int kNoIndex = -1;
// An LZW code of at least 2 bits emits at most 4096 pixels, so one byte of
// image data can hold at most 16384 of them.
constexpr std::uint64_t kMaxLzwPixelsPerByte = 16384;

struct TGifSource {
  std::span<const std::uint8_t> Data;
  std::size_t Position = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* out, int length) {
  auto* src = static_cast<TGifSource*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(std::size_t(std::max(length, 0)),
                                              src->Data.size() - src->Position);
  std::memcpy(out, src->Data.data() + src->Position, n);
  src->Position += n;
  return int(n);
}

struct TGifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using TGifHandle = std::unique_ptr<GifFileType, TGifCloser>;

[[noreturn]] void FailGif(const GifFileType* gif, const char* what) {
  const char* reason = GifErrorString(gif->Error);
  Fail(std::string(what) + (reason ? std::string(": ") + reason : std::string()));
}

// Reads records up to the first image descriptor, keeping the transparent
// index of the graphic control extension that precedes it.
int ReadUpToFirstImage(GifFileType* gif) {
  int transparent = kNoIndex;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) FailGif(gif, "corrupt or truncated GIF data");
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) == GIF_ERROR) FailGif(gif, "corrupt GIF image descriptor");
      return transparent;
    }
    if (type == TERMINATE_RECORD_TYPE) Fail("GIF file without an image");
    if (type != EXTENSION_RECORD_TYPE) Fail("corrupt GIF data");
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) FailGif(gif, "corrupt GIF extension");
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
      transparent = (block[1] & 0x01) ? block[4] : kNoIndex;
    while (block) {
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) FailGif(gif, "corrupt GIF extension");
    }
  }
}

// Row of the frame that the n-th decoded line fills (interlaced files store
// rows in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1).
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> order;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
  return order;
}

// The logical screen may be larger than the frame, leaving background around
// it; a 35-byte file could so ask for the largest picture. A screen beyond
// kFreeScreenPixels is cut to the first frame's right and bottom edges: that
// frame is all this reader shows, and its size is bounded by its data.
// (Later frames are no bound: their headers cost a few bytes each and need
// not be followed by any pixel data.)
constexpr std::uint64_t kFreeScreenPixels = std::uint64_t(1) << 20;
// The frame's position is no bound either: a tiny frame far out in a huge
// screen still asks for the whole screen. Beyond kFreeScreenPixels the
// picture may be at most this many times the frame's area; past that the
// frame is shown alone.
constexpr std::uint64_t kScreenPerFramePixels = 16;

// Chooses the output form once the frame's indices are known.
TBitmap Compose(const std::vector<std::int16_t>& indices, int width, int height,
                std::vector<TColor> palette, TColor background) {
  const bool transparent = std::find(indices.begin(), indices.end(), kNoIndex) != indices.end();
  if (!transparent) {
    // Every pixel of every row is written below.
    TBitmap bmp = TBitmap::Uninitialized(width, height, 8);
    bmp.Palette() = palette;
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = bmp.Row(y);
      for (int x = 0; x < width; ++x) row[x] = std::uint8_t(indices[std::size_t(y) * width + x]);
    }
    return bmp;
  }
  TBitmap bmp = TBitmap::Uninitialized(width, height, 24);
  bmp.AddAlphaPlane();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bmp.Row(y);
    std::uint8_t* straight = bmp.AlphaRow(y);
    for (int x = 0; x < width; ++x, row += 3, straight += 4) {
      const int i = indices[std::size_t(y) * width + x];
      const TColor c = i == kNoIndex ? background : palette[std::size_t(i)];
      row[0] = straight[0] = GetBValue(c);
      row[1] = straight[1] = GetGValue(c);
      row[2] = straight[2] = GetRValue(c);
      straight[3] = i == kNoIndex ? 0 : 255;
    }
  }
  return bmp;
}

}  // namespace

TBitmap DecodeGif(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options) {
  if (!StartsWith(data, kGif87) && !StartsWith(data, kGif89)) Fail("not a GIF file");
  TGifSource src{data, 0};
  int error = 0;
  TGifHandle gif(DGifOpen(&src, ReadGifBytes, &error));
  if (!gif) {
    const char* reason = GifErrorString(error);
    Fail(std::string("corrupt GIF header") + (reason ? std::string(": ") + reason : ""));
  }
  const int transparent = ReadUpToFirstImage(gif.get());
  const GifImageDesc& frame = gif->Image;
  CheckPictureSize(frame.Width, frame.Height);
  if (frame.Left < 0 || frame.Top < 0) Fail("corrupt GIF frame position");
  std::int64_t screenWidth = gif->SWidth, screenHeight = gif->SHeight;
  if (std::uint64_t(std::max(screenWidth, std::int64_t(0))) * std::uint64_t(std::max(screenHeight, std::int64_t(0))) >
      kFreeScreenPixels) {
    screenWidth = std::min<std::int64_t>(screenWidth, std::int64_t(frame.Left) + frame.Width);
    screenHeight = std::min<std::int64_t>(screenHeight, std::int64_t(frame.Top) + frame.Height);
  }
  std::int64_t width = std::max<std::int64_t>(screenWidth, std::int64_t(frame.Left) + frame.Width);
  std::int64_t height = std::max<std::int64_t>(screenHeight, std::int64_t(frame.Top) + frame.Height);
  std::int64_t frameLeft = frame.Left, frameTop = frame.Top;
  const std::uint64_t framePixels = std::uint64_t(frame.Width) * std::uint64_t(frame.Height);
  if (std::uint64_t(width) * std::uint64_t(height) >
      std::max(kFreeScreenPixels, framePixels * kScreenPerFramePixels)) {
    width = frame.Width, height = frame.Height;
    frameLeft = frameTop = 0;
  }
  CheckPictureSize(width, height);
  if (std::uint64_t(frame.Width) * std::uint64_t(frame.Height) >
      (data.size() - src.Position + 1) * kMaxLzwPixelsPerByte)
    Fail("GIF header claims more pixel data than the file holds");
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!map || map->ColorCount <= 0) Fail("GIF image without a colour table");
  std::vector<TColor> palette;
  for (int i = 0; i < map->ColorCount && i < 256; ++i)
    palette.push_back(RGB(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));

  // Two bytes per pixel: a palette index, or kNoIndex where the background shows.
  std::vector<std::int16_t> indices(std::size_t(width) * std::size_t(height), kNoIndex);
  std::vector<GifPixelType> line(std::size_t(frame.Width));
  const std::vector<int> order = RowOrder(frame.Height, frame.Interlace);
  TRowProgress progress(options.OnProgress, frame.Height);
  for (std::size_t n = 0; n < order.size(); ++n) {
    if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR)
      FailGif(gif.get(), "corrupt or truncated GIF data");
    std::int16_t* dst = indices.data() + std::size_t(frameTop + order[n]) * std::size_t(width) + std::size_t(frameLeft);
    for (int x = 0; x < frame.Width; ++x) {
      const int index = line[std::size_t(x)];
      if (index == transparent) continue;
      // An index past the table shows black, as the bitmap's own lookup does.
      while (std::size_t(index) >= palette.size()) palette.push_back(kBlack);
      dst[x] = std::int16_t(index);
    }
    progress.Update(std::int64_t(n) + 1);
  }
  TBitmap bmp = Compose(indices, int(width), int(height), std::move(palette), options.Background);
  params.JpegMarkers.clear();
  return bmp;
}

}  // namespace plumvex::readers
