// Colour reduction of a 12-megapixel picture, stage by stage: the histogram
// with the median cut, and ConvertFrom with and without dithering, for 256
// and 16 colours. The "per_pixel" counter is the time per source pixel.
#include <benchmark/benchmark.h>

#include "colour_bench_picture.h"

namespace plumvex::bench {
namespace {

const TPixelGraphic& Picture() {
  static const std::unique_ptr<TPixelGraphic> picture = [] {
    std::string source;
    auto pg = LoadBenchPicture(&source);
    benchmark::AddCustomContext("picture", source);
    return pg;
  }();
  return *picture;
}

TBitCount FormatFor(int colours) { return colours <= 16 ? bc4Bit : bc8Bit; }

void SetPerPixel(benchmark::State& state, const TPixelGraphic& source) {
  state.counters["per_pixel"] = benchmark::Counter(
      double(source.Width()) * source.Height(),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_HistogramMedianCut(benchmark::State& state) {
  const TPixelGraphic& source = Picture();
  const int colours = int(state.range(0));
  TPixelGraphic work;
  work.SetSizeAndFormat(source.Width(), source.Height(), FormatFor(colours));
  for (auto _ : state) {
    work.CreateOptimizedPalette(source, colours, false);
    benchmark::DoNotOptimize(work.Palette().data());
  }
  SetPerPixel(state, source);
}

void BM_ConvertFrom(benchmark::State& state) {
  const TPixelGraphic& source = Picture();
  const int colours = int(state.range(0));
  TPixelGraphic work;
  work.SetSizeAndFormat(source.Width(), source.Height(), FormatFor(colours));
  work.CreateOptimizedPalette(source, colours, false);
  work.SetDither(state.range(1) != 0);
  for (auto _ : state) {
    // A palette write drops the inverse colour map, so every run starts from
    // an empty cache as the pipelines do.
    work.SetPaletteColor(0, work.PaletteColor(0));
    work.ConvertFrom(source);
    benchmark::DoNotOptimize(work.Bits());
  }
  SetPerPixel(state, source);
}

// The whole reduction the GIF pipeline runs: size, palette, dithered mapping.
void BM_WholeReduction(benchmark::State& state) {
  const TPixelGraphic& source = Picture();
  const int colours = int(state.range(0));
  for (auto _ : state) {
    TPixelGraphic work;
    work.SetSizeAndFormat(source.Width(), source.Height(), FormatFor(colours));
    work.CreateOptimizedPalette(source, colours, false);
    work.SetDither(true);
    work.ConvertFrom(source);
    benchmark::DoNotOptimize(work.Bits());
  }
  SetPerPixel(state, source);
}

BENCHMARK(BM_HistogramMedianCut)->Arg(256)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertFrom)
    ->ArgNames({"colours", "dither"})
    ->Args({256, 1})
    ->Args({256, 0})
    ->Args({16, 1})
    ->Args({16, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeReduction)->Arg(256)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plumvex::bench
