// Command-line driver for colour_vs_peers.sh.
//   colour_reduce_driver --write-picture OUT.ppm   writes the bench picture
//   colour_reduce_driver IN.ppm [COLOURS]          reads IN, reduces it to
//       COLOURS (default 256) dithered colours as the GIF pipeline does, and
//       prints the seconds of the reduction alone.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "colour_bench_picture.h"

using namespace plumvex;

namespace {

// The picture is written as binary PPM (P6, maxval 255), and its source is printed as
// "picture=...".
int WritePicture(const char* path) {
  std::string source;
  const auto pg = bench::LoadBenchPicture(&source);
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << pg->Width() << ' ' << pg->Height() << "\n255\n";
  std::string row(std::size_t(pg->Width()) * 3, '\0');
  for (int y = 0; y < pg->Height(); ++y) {
    const std::uint8_t* p = pg->ScanLine(y);
    for (int x = 0; x < pg->Width(); ++x) {
      // The pixel graphic stores each pixel as blue, green, red, and PPM wants red first, so bytes
      // 0 and 2 are swapped.
      row[3 * std::size_t(x)] = char(p[3 * x + 2]);
      row[3 * std::size_t(x) + 1] = char(p[3 * x + 1]);
      row[3 * std::size_t(x) + 2] = char(p[3 * x]);
    }
    out.write(row.data(), std::streamsize(row.size()));
  }
  std::printf("picture=%s\n", source.c_str());
  // The stream is checked once, after all writes, so a failed open or any failed write both give
  // exit status 1.
  return out ? 0 : 1;
}

int Reduce(const char* path, int colours) {
  TIOParamsVals params;
  TPixelGraphic source;
  {
    TBitmap picture = ReadImageFile(path, params);
    if (picture.BitsPerPixel() != 24) picture = ToTrueColor(picture);
    source.LoadFromBitmap(picture);
  }
  const auto start = std::chrono::steady_clock::now();
  TPixelGraphic work;
  // The target format is 4-bit for 16 colours or fewer and 8-bit otherwise, so 16 gives bc4Bit and
  // 256 gives bc8Bit.
  work.SetSizeAndFormat(source.Width(), source.Height(), colours <= 16 ? bc4Bit : bc8Bit);
  work.CreateOptimizedPalette(source, colours, false);
  work.SetDither(true);
  work.ConvertFrom(source);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  // ColorCount is printed next to the time, so the caller can check how many palette entries the
  // reduction produced.
  std::printf("reduce_seconds=%.4f colours=%d\n", took.count(), work.ColorCount());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // The --write-picture form is tested first; otherwise a three-argument call would go to Reduce
    // with "--write-picture" as the input path.
    if (argc == 3 && std::string(argv[1]) == "--write-picture") return WritePicture(argv[2]);
    if (argc == 2 || argc == 3) return Reduce(argv[1], argc == 3 ? std::atoi(argv[2]) : 256);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  // Every argument count not handled above ends here with exit status 2.
  std::fprintf(stderr, "usage: %s --write-picture OUT.ppm | IN.ppm [COLOURS]\n", argv[0]);
  return 2;
}
