// Makes one result of a picture with the program's own encoder, measures it,
// and writes what was compared as two binary PPM files, so that a script can
// check our figures against another implementation on exactly the same
// pixels.
//
//   quality_driver <picture> <jpg:Q | gif:N> <folder>
//
// Q is a JPEG quality 1..100, N a GIF colour index 0..7. Writes
// <folder>/original.ppm and <folder>/result.ppm and prints "ssim psnr".
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/platform/image_reader.h"
#include "core/quality/quality_figures.h"
#include "core/quality/target_encoders.h"

namespace {

void WritePpm(const std::filesystem::path& path, const plumvex::TBitmap& bitmap) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << bitmap.Width() << ' ' << bitmap.Height() << "\n255\n";
  std::string row(std::size_t(bitmap.Width()) * 3, '\0');
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const plumvex::TColor c = bitmap.PixelColor(x, y);
      row[3 * x + 0] = char(plumvex::GetRValue(c));
      row[3 * x + 1] = char(plumvex::GetGValue(c));
      row[3 * x + 2] = char(plumvex::GetBValue(c));
    }
    out.write(row.data(), std::streamsize(row.size()));
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace plumvex;
  if (argc != 4) {
    std::fprintf(stderr, "usage: quality_driver <picture> <jpg:Q | gif:N> <folder>\n");
    return 2;
  }
  try {
    TIOParamsVals params;
    const TBitmap picture = ReadImageFile(argv[1], params);
    const std::string how = argv[2];
    const int setting = std::stoi(how.substr(4));
    const bool jpeg = how.rfind("jpg:", 0) == 0;
    const TCompressionSettings settings;
    const auto bytes = jpeg ? JpegQualityEncoder(picture, settings)(setting)
                            : GifColourEncoder(picture, settings)(setting);
    const TBitmap result = ReadImage(bytes, jpeg ? "result.jpg" : "result.gif", params);
    const TQualityFigures q = MeasureQuality(picture, result);
    const std::filesystem::path folder = argv[3];
    WritePpm(folder / "original.ppm", picture);
    WritePpm(folder / "result.ppm", result);
    std::printf("%.9f %.9f\n", q.Ssim, q.Psnr);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quality_driver: %s\n", e.what());
    return 1;
  }
}
