#include "core/writers/save_dispatch.h"

#include <array>
#include <cctype>

#include "core/writers/avif_writer.h"
#include "core/writers/jpeg_writer.h"
#include "core/writers/png_writer.h"
#include "core/writers/webp_writer.h"

namespace plumvex {
namespace {

// The writers the program itself uses; the image pack's other writers (PCX,
// GIF, TIFF, BMP, TGA, portable anymap) are never used by the system and are
// not built.
constexpr std::array kWriters{
    TWriterEntry{".jpg", &WriteJpegStream},
    TWriterEntry{".jpeg", &WriteJpegStream},
    TWriterEntry{".png", &WritePngStream},
    TWriterEntry{".webp", &WriteWebpStream},
    TWriterEntry{".avif", &WriteAvifStream},
};

}  // namespace

std::string LowerExtension(const std::filesystem::path& fileName) {
  const std::string name = fileName.filename().string();
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

TStreamWriter FindStreamWriter(const std::filesystem::path& fileName) {
  const std::string ext = LowerExtension(fileName);
  for (const TWriterEntry& entry : kWriters)
    if (entry.Extension == ext) return entry.Writer;
  return nullptr;
}

}  // namespace plumvex
