// Speed of the JPEG writer on a 12-megapixel picture (4000 x 3000) with the
// settings every JPEG save of the program uses: quality 75, smoothing 10,
// floating-point DCT, optimal Huffman tables, progressive and baseline.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/writers/jpeg_writer.h"

namespace plumvex {
namespace {

const TBitmap& Picture() {
  static const TBitmap picture = [] {
    TBitmap b(4000, 3000, 24);
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        const double wave = 0.5 + 0.5 * std::sin(x * 0.013) * std::cos(y * 0.021);
        b.SetPixelColor(x, y, RGB(std::uint8_t(x * 255 / 4000), std::uint8_t(y * 255 / 3000),
                                  std::uint8_t(255 * wave) ^ std::uint8_t((x * 31 + y * 17) & 15)));
      }
    return b;
  }();
  return picture;
}

void BM_WriteJpeg(benchmark::State& state) {
  const TBitmap& picture = Picture();
  TIOParamsVals params;
  params.JpegQuality = 75;
  params.JpegSmooth = 10;
  params.JpegColorSpace = 2;
  params.JpegDctMethod = 2;
  params.JpegOptimalHuffman = true;
  params.JpegProgressive = state.range(0) != 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> out;
    TIOProgressContext context;
    benchmark::DoNotOptimize(WriteJpegStream(out, picture, params, context));
    bytes = out.size();
  }
  state.counters["file_bytes"] = double(bytes);
  state.counters["Mpixel/s"] = benchmark::Counter(
      double(picture.Width()) * picture.Height() / 1e6 * double(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteJpeg)->Arg(1)->Arg(0)->ArgName("progressive")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace plumvex
