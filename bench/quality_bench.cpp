// Cost of the quality figures on a 12-megapixel photo, against the time it
// takes to create each result (write the file and read it back, as the window
// does). Goal: measuring a result costs at most 10 % of creating the fastest
// one; the counter "percent_of_fastest" on BM_MeasureQuality says where we are.
// Both sides are timed in processor time of this process (all the work is on
// one thread), so that a busy machine does not skew the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "colour_bench_picture.h"
#include "core/quality/quality_figures.h"
#include "core/quality/workspace_engines.h"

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

// A scratch folder for the results, removed at exit.
struct TScratch {
  std::filesystem::path Path = std::filesystem::temp_directory_path() /
                               ("plumvex-quality-bench-" + std::to_string(getpid()));
  TScratch() { std::filesystem::create_directories(Path); }
  ~TScratch() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
};
TScratch& Scratch() {
  static TScratch scratch;
  return scratch;
}

// Processor time used by this process so far, in seconds.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

const char* const kFormats[] = {"jpg", "gif", "png", "tif"};

// Creates one result with the default settings, as the window does (written
// to a temporary file and read back); returns what was read back.
TPipelineResult CreateResult(int format) {
  const TCompressionSettings settings;
  const auto file = Scratch().Path / (std::string("temp.") + kFormats[format]);
  TWorkspaceEngines engines;
  return engines.Run(kOutputFormats[std::size_t(format)], Picture(), settings, file);
}

void BM_CreateResult(benchmark::State& state) {
  const int format = int(state.range(0));
  state.SetLabel(kFormats[format]);
  for (auto _ : state) benchmark::DoNotOptimize(CreateResult(format).Created);
}
BENCHMARK(BM_CreateResult)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);

// The fastest result's creation in processor seconds, best of two runs per
// format.
double FastestCreationSeconds() {
  double fastest = 1e9;
  for (int format = 0; format < 4; ++format)
    for (int run = 0; run < 2; ++run) {
      const double start = CpuSeconds();
      CreateResult(format);
      fastest = std::min(fastest, CpuSeconds() - start);
    }
  return fastest;
}

void BM_MeasureQuality(benchmark::State& state) {
  const TPipelineResult jpeg = CreateResult(0);
  const double fastest = FastestCreationSeconds();
  double ssim = 0;
  const double start = CpuSeconds();
  for (auto _ : state) ssim = MeasureQuality(Picture(), jpeg.ReadBack).Ssim;
  const double each = (CpuSeconds() - start) / double(state.iterations());
  state.counters["ssim"] = ssim;
  state.counters["fastest_result_ms"] = fastest * 1e3;
  state.counters["percent_of_fastest"] = 100.0 * each / fastest;
  state.counters["Mpixel/s"] = benchmark::Counter(
      double(Picture().Width()) * Picture().Height() / 1e6 * double(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeasureQuality)->Unit(benchmark::kMillisecond)->Iterations(5);

// A palette result (the GIF read back is 8 bits deep) costs the expansion too.
void BM_MeasureQualityPalette(benchmark::State& state) {
  const TPipelineResult gif = CreateResult(1);
  for (auto _ : state) benchmark::DoNotOptimize(MeasureQuality(Picture(), gif.ReadBack).Ssim);
}
BENCHMARK(BM_MeasureQualityPalette)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace plumvex
