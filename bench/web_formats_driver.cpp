// Command-line driver for web_formats_vs_peers.sh.
//   web_formats_driver --crop IN OUT.png W H
//       reads IN, keeps its central W x H pixels and writes them as a PNG;
//   web_formats_driver IN.png OUT.webp|OUT.avif [options]
//       reads IN and writes OUT through the I/O component, as a result is
//       written: --quality N, --lossless, --method M (WebP), --speed S,
//       --chroma 420|444 (AVIF). Everything is timed by the caller.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/pipelines/save_by_extension.h"
#include "core/platform/errors.h"
#include "core/platform/image_io.h"
#include "core/platform/image_reader.h"

using namespace plumvex;

namespace {

int Crop(const char* in, const char* out, int width, int height) {
  TIOParamsVals params;
  TBitmap picture = ReadImageFile(in, params);
  if (picture.BitsPerPixel() != 24) picture = ToTrueColor(picture);
  if (picture.Width() < width || picture.Height() < height) {
    std::fprintf(stderr, "%s is smaller than %dx%d\n", in, width, height);
    return 1;
  }
  TBitmap cropped(width, height, 24);
  const int left = (picture.Width() - width) / 2;
  const int top = (picture.Height() - height) / 2;
  for (int y = 0; y < height; ++y)
    std::memcpy(cropped.Row(y), picture.Row(top + y) + 3 * left, std::size_t(width) * 3);
  TImageEnIO io;
  io.AttachBitmap(&cropped);
  return SaveImageFile(io, out) ? 0 : 1;
}

int Encode(int argc, char** argv) {
  TImageEnIO io;
  io.LoadFromFile(argv[1]);
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--lossless") {
      io.Params.WebpLossless = true;
    } else if (option == "--quality" && hasValue) {
      io.Params.WebpQuality = io.Params.AvifQuality = std::atoi(argv[++i]);
    } else if (option == "--method" && hasValue) {
      io.Params.WebpMethod = std::atoi(argv[++i]);
    } else if (option == "--speed" && hasValue) {
      io.Params.AvifSpeed = std::atoi(argv[++i]);
    } else if (option == "--chroma" && hasValue) {
      io.Params.AvifChroma444 = std::string(argv[++i]) == "444";
    } else {
      std::fprintf(stderr, "unknown option %s\n", option.c_str());
      return 2;
    }
  }
  return SaveImageFile(io, argv[2]) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 6 && std::string(argv[1]) == "--crop")
      return Crop(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    if (argc >= 3) return Encode(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: web_formats_driver --crop IN OUT.png W H | IN OUT [options]\n");
  return 2;
}
