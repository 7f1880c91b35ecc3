// Command-line driver for resize_vs_peers.sh.
//   resize_driver --write-picture OUT.ppm W H   writes a generated photo-like
//       picture of W x H pixels (smooth shading, fine texture, noise)
//   resize_driver IN.ppm OUT.ppm W H            reads IN, resamples it to
//       W x H with Lanczos-3, writes OUT and prints the CPU seconds of the
//       resampling alone
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "core/edit/resample.h"
#include "core/platform/image_reader.h"

using namespace plumvex;

namespace {

TBitmap Generated(int width, int height) {
  TBitmap b = TBitmap::Uninitialized(width, height, 24);
  std::uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = b.Row(y);
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = int(seed >> 28) - 8;
      const double fx = x / double(width), fy = y / double(height);
      const double wave = std::sin(fx * 37.0 + std::sin(fy * 11.0) * 3.0) * 40.0;
      auto channel = [&](double v) {
        const int i = int(v) + noise;
        return std::uint8_t(i < 0 ? 0 : i > 255 ? 255 : i);
      };
      row[3 * x + 2] = channel(60 + 150 * fx + wave);
      row[3 * x + 1] = channel(40 + 170 * fy * (1 - fx) + wave * 0.5);
      row[3 * x + 0] = channel(200 - 140 * fy + std::cos(fy * 23.0 + fx * 5.0) * 30.0);
    }
  }
  return b;
}

bool WritePpm(const TBitmap& b, const char* path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << b.Width() << ' ' << b.Height() << "\n255\n";
  std::string row(std::size_t(b.Width()) * 3, '\0');
  for (int y = 0; y < b.Height(); ++y) {
    const std::uint8_t* p = b.Row(y);
    for (int x = 0; x < b.Width(); ++x) {
      row[3 * std::size_t(x)] = char(p[3 * x + 2]);
      row[3 * std::size_t(x) + 1] = char(p[3 * x + 1]);
      row[3 * std::size_t(x) + 2] = char(p[3 * x]);
    }
    out.write(row.data(), std::streamsize(row.size()));
  }
  return bool(out);
}

int Resize(const char* in, const char* out, int width, int height) {
  TIOParamsVals params;
  TBitmap picture = ReadImageFile(in, params);
  // CPU time, not wall time: on a busy machine the wall clock also counts
  // the time other programs had the processor.
  const std::clock_t start = std::clock();
  const TBitmap resized = ResampleLanczos3(picture, width, height);
  std::printf("resample_cpu_seconds=%.4f\n", double(std::clock() - start) / CLOCKS_PER_SEC);
  return WritePpm(resized, out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 5 && std::string(argv[1]) == "--write-picture")
      return WritePpm(Generated(std::atoi(argv[3]), std::atoi(argv[4])), argv[2]) ? 0 : 1;
    if (argc == 5) return Resize(argv[1], argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: %s --write-picture OUT.ppm W H | IN.ppm OUT.ppm W H\n", argv[0]);
  return 2;
}
