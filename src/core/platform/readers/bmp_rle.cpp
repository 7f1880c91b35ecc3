// RLE4 and RLE8 pixel data of BMP files.
//
// The stream is a list of two-byte codes, rows bottom-up:
//   n>0, v      run of n pixels (RLE4: the two nibbles of v alternate)
//   0, 0        end of line       0, 1   end of bitmap
//   0, 2, dx,dy move right dx and up dy pixels, leaving the gap uncovered
//   0, n>=3     n literal pixels, padded to a 16-bit boundary
// Pixels of a run that crosses the row end are dropped (encoders use such runs
// to cover the row padding). A run below the last row, a move outside the
// picture, an index outside the colour table, or data that ends without "end
// of bitmap" is refused, and so is a large picture the stream leaves almost
// entirely uncovered (CheckCoverage).
#include <algorithm>
#include <vector>

#include "core/platform/readers/bmp_format.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

// Writes decoded indices into the picture and remembers which pixels they reached.
class TRleCanvas {
 public:
  TRleCanvas(const TBmpHeader& h)
      : h_(h), indices_(h.Width, h.Height, h.BitCount), covered_(std::size_t(h.Width) * h.Height, 0) {}

  int X = 0;
  int Y = 0;  // counted from the bottom, as the stream does

  void Put(int index) {
    if (Y >= h_.Height) Fail("BMP RLE run leaves the picture");
    // Common encoders let the last run of a row cover the row's padding:
    // pixels past the row end are dropped rather than refusing the file.
    if (X >= h_.Width) {
      ++X;
      return;
    }
    if (std::size_t(index) >= h_.Palette.size()) Fail("BMP pixel outside the colour table");
    const int top = h_.Height - 1 - Y;
    indices_.SetPixelIndex(X, top, index);
    covered_[std::size_t(top) * h_.Width + X] = 1;
    ++X;
  }

  TBitmap Finish(TColor background) {
    indices_.Palette() = h_.Palette;
    if (std::find(covered_.begin(), covered_.end(), 0) == covered_.end()) return std::move(indices_);
    TBitmap out(h_.Width, h_.Height, 24);
    for (int y = 0; y < h_.Height; ++y)
      for (int x = 0; x < h_.Width; ++x)
        out.SetPixelColor(x, y, covered_[std::size_t(y) * h_.Width + x] ? indices_.PixelColor(x, y)
                                                                         : background);
    return out;
  }

 private:
  const TBmpHeader& h_;
  TBitmap indices_;
  std::vector<std::uint8_t> covered_;
};

// Counts the pixels the stream reaches, for the size bound below.
class TRleCoverage {
 public:
  explicit TRleCoverage(const TBmpHeader& h) : h_(h) {}

  int X = 0;
  int Y = 0;
  std::uint64_t Covered = 0;

  void Put(int) {
    if (Y >= h_.Height) Fail("BMP RLE run leaves the picture");
    if (X < h_.Width) ++Covered;
    ++X;
  }

 private:
  const TBmpHeader& h_;
};

// Follows the RLE stream, handing every pixel index to `sink` (which tracks
// the position) and `onRow` the number of rows finished.
template <typename TSink, typename TOnRow>
void WalkRle(std::span<const std::uint8_t> data, const TBmpHeader& h, TSink& sink, TOnRow onRow) {
  const bool rle4 = h.Compression == kBiRle4;
  std::size_t pos = h.PixelOffset;
  auto next = [&]() -> int {
    if (pos >= data.size()) Fail("truncated BMP RLE data");
    return data[pos++];
  };
  for (;;) {
    const int count = next();
    const int value = next();
    if (count > 0) {
      for (int i = 0; i < count; ++i)
        sink.Put(rle4 ? ((i & 1) ? value & 0x0F : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      sink.X = 0;
      ++sink.Y;
      onRow(sink.Y);
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // delta
      sink.X += next();
      sink.Y += next();
      if (sink.X > h.Width || sink.Y > h.Height || (sink.Y == h.Height && sink.X > 0))
        Fail("BMP RLE move leaves the picture");
      onRow(sink.Y);
    } else {  // literal pixels
      const int bytes = rle4 ? (value + 1) / 2 : value;
      if (pos + std::size_t(bytes) > data.size()) Fail("truncated BMP RLE data");
      for (int i = 0; i < value; ++i) {
        const int b = data[pos + std::size_t(rle4 ? i / 2 : i)];
        sink.Put(rle4 ? ((i & 1) ? b & 0x0F : b >> 4) : b);
      }
      pos += std::size_t(bytes + (bytes & 1));
    }
  }
}

// Pixels the runs never reach show the background, so a tiny stream could
// claim the largest picture (a file that ends at once covers nothing). Past
// kFreeRlePixels the stream must reach at least one pixel in kMaxUncoveredShare.
constexpr std::uint64_t kFreeRlePixels = std::uint64_t(1) << 20;
constexpr std::uint64_t kMaxUncoveredShare = 64;

void CheckCoverage(std::span<const std::uint8_t> data, const TBmpHeader& h) {
  const std::uint64_t area = std::uint64_t(h.Width) * std::uint64_t(h.Height);
  if (area <= kFreeRlePixels) return;
  TRleCoverage coverage(h);
  WalkRle(data, h, coverage, [](int) {});
  if (coverage.Covered * kMaxUncoveredShare < area)
    Fail("BMP RLE data covers too little of the picture its header claims");
}

}  // namespace

TBitmap DecodeBmpRle(std::span<const std::uint8_t> data, const TBmpHeader& h,
                     TColor background, const TPercentProgress& onProgress) {
  CheckCoverage(data, h);
  TRleCanvas canvas(h);
  TRowProgress progress(onProgress, h.Height);
  WalkRle(data, h, canvas, [&](int rows) { progress.Update(rows); });
  progress.Update(h.Height);
  return canvas.Finish(background);
}

}  // namespace plumvex::readers
