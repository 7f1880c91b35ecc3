/*
 * Maps a file name's extension to its decoder through a fixed table searched in order: FindDecoder
 * lower-cases the extension and returns the first entry whose extension matches exactly, or
 * nullptr when none does. Several extensions share one decoder, such as three for JPEG, four for
 * PNM and six for TGA.
 */
#include "core/platform/readers/reader_registry.h"

#include <array>
#include <string>

#include "core/platform/file_extension.h"

namespace plumvex::readers {
namespace {

// Extensions must be stored lower-case with their full stop, since the lookup compares whole
// strings; a repeated extension would never reach its later entry.
constexpr auto kReaders = std::to_array<TReaderEntry>({
    {".jpg", DecodeJpeg},
    {".jpeg", DecodeJpeg},
    {".jpe", DecodeJpeg},
    {".png", DecodePng},
    {".tif", DecodeTiff},
    {".tiff", DecodeTiff},
    {".gif", DecodeGif},
    {".bmp", DecodeBmp},
    {".dib", DecodeBmp},
    {".rle", DecodeBmp},
    {".pbm", DecodePnm},
    {".pgm", DecodePnm},
    {".ppm", DecodePnm},
    {".pxm", DecodePnm},
    {".pcx", DecodePcx},
    {".ico", DecodeIco},
    {".cur", DecodeIco},
    {".avi", DecodeAvi},
    {".wmf", DecodeWmf},
    {".emf", DecodeEmf},
    {".tga", DecodeTga},
    {".targa", DecodeTga},
    {".vda", DecodeTga},
    {".icb", DecodeTga},
    {".vst", DecodeTga},
    {".pix", DecodeTga},
    {".webp", DecodeWebp},
    {".avif", DecodeAvif},
    {".heic", DecodeHeif},
    {".heif", DecodeHeif},
    {".hif", DecodeHeif},
});

}  // namespace

TDecodeFunction FindDecoder(const std::filesystem::path& fileName) {
  // Lowered once here so each entry needs only a plain string comparison.
  const std::string ext = LowerExtension(fileName);
  for (const TReaderEntry& entry : kReaders)
    if (entry.Extension == ext) return entry.Decode;
  return nullptr;
}

}  // namespace plumvex::readers
