// Speed of reading a 12-megapixel picture into the device bitmap, per format:
// the decoders' own work plus the bitmap allocation, from bytes in memory
// (file reading is left out so that disk caching does not vary the numbers).
// Peers for comparison: djpeg and pngtopnm on the same picture; the JPEG
// decode should stay within a few tens of percent of libjpeg-turbo alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "colour_bench_picture.h"
#include "core/writers/jpeg_writer.h"
#include "core/writers/png_writer.h"

namespace plumvex {
namespace {

const TBitmap& Picture() {
  static const TBitmap picture = [] {
    TBitmap b;
    bench::LoadBenchPicture()->SaveToBitmap(b);
    return b;
  }();
  return picture;
}

std::vector<std::uint8_t> EncodePpm(const TBitmap& b) {
  const std::string header =
      "P6\n" + std::to_string(b.Width()) + " " + std::to_string(b.Height()) + "\n255\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  bytes.reserve(header.size() + std::size_t(b.Width()) * b.Height() * 3);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const std::uint8_t* p = b.Row(y) + 3 * x;
      bytes.insert(bytes.end(), {p[2], p[1], p[0]});
    }
  return bytes;
}

std::vector<std::uint8_t> Encoded(const std::string& name) {
  const TBitmap& picture = Picture();
  if (name == "p.ppm") return EncodePpm(picture);
  std::vector<std::uint8_t> bytes;
  TIOParamsVals params;
  TIOProgressContext context;
  if (name == "p.jpg") {
    params.JpegQuality = 90;
    WriteJpegStream(bytes, picture, params, context);
  } else {
    params.PngFilter = 2;  // Paeth, as the program writes
    params.PngCompression = 6;
    WritePngStream(bytes, picture, params, context);
  }
  return bytes;
}

void BM_ReadImage(benchmark::State& state, const std::string& name) {
  const std::vector<std::uint8_t> bytes = Encoded(name);
  for (auto _ : state) {
    TIOParamsVals params;
    TBitmap bitmap = ReadImage(bytes, name, params);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(Picture().Width()) *
                          Picture().Height());
}

BENCHMARK_CAPTURE(BM_ReadImage, ppm, std::string("p.ppm"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadImage, jpeg, std::string("p.jpg"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadImage, png, std::string("p.png"))->Unit(benchmark::kMillisecond);

// The expansion every palette picture goes through on loading.
void BM_ToTrueColor8Bit(benchmark::State& state) {
  const TBitmap& picture = Picture();
  TBitmap indexed(picture.Width(), picture.Height(), 8);
  for (int i = 0; i < 256; ++i) indexed.Palette().push_back(RGB(i, 255 - i, i / 2));
  for (int y = 0; y < indexed.Height(); ++y)
    for (int x = 0; x < indexed.Width(); ++x) indexed.Row(y)[x] = picture.Row(y)[3 * x + 1];
  for (auto _ : state) {
    TBitmap expanded = ToTrueColor(indexed);
    benchmark::DoNotOptimize(expanded.Bits());
  }
}
BENCHMARK(BM_ToTrueColor8Bit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plumvex
