#include "core/platform/readers/reader_registry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace plumvex::readers {
namespace {

constexpr auto kReaders = std::to_array<TReaderEntry>({
    {"jpg", DecodeJpeg},
    {"jpeg", DecodeJpeg},
    {"jpe", DecodeJpeg},
    {"png", DecodePng},
    {"tif", DecodeTiff},
    {"tiff", DecodeTiff},
    {"gif", DecodeGif},
    {"bmp", DecodeBmp},
    {"dib", DecodeBmp},
    {"rle", DecodeBmp},
    {"pbm", DecodePnm},
    {"pgm", DecodePnm},
    {"ppm", DecodePnm},
    {"pxm", DecodePnm},
    {"pcx", DecodePcx},
    {"ico", DecodeIco},
    {"cur", DecodeIco},
    {"avi", DecodeAvi},
    {"wmf", DecodeWmf},
    {"emf", DecodeEmf},
    {"tga", DecodeTga},
    {"targa", DecodeTga},
    {"vda", DecodeTga},
    {"icb", DecodeTga},
    {"vst", DecodeTga},
    {"pix", DecodeTga},
    {"webp", DecodeWebp},
    {"avif", DecodeAvif},
    {"heic", DecodeHeif},
    {"heif", DecodeHeif},
    {"hif", DecodeHeif},
});

// The extension after the last dot of the last path component, lower-cased.
std::string LowerExtension(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(fileName.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

}  // namespace

TDecodeFunction FindDecoder(std::string_view fileName) {
  const std::string ext = LowerExtension(fileName);
  for (const TReaderEntry& entry : kReaders)
    if (entry.Extension == ext) return entry.Decode;
  return nullptr;
}

}  // namespace plumvex::readers
