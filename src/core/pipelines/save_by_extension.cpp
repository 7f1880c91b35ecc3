#include "core/pipelines/save_by_extension.h"

#include <string>
#include <vector>

#include "core/pipelines/output_formats.h"
#include "core/platform/errors.h"
#include "core/platform/file_extension.h"
#include "core/platform/file_replace.h"

namespace plumvex {

TStreamWriter FindStreamWriter(const std::filesystem::path& fileName) {
  const std::string ext = LowerExtension(fileName);
  for (TOutputFormat format : kOutputFormats) {
    const TFormatDescriptor& d = FormatOf(format);
    for (std::string_view e : d.Extensions)
      if (e == ext) return d.Writer;
  }
  return nullptr;
}

bool SaveImageFile(TImageEnIO& io, const std::filesystem::path& path) {
  if (path.empty()) return false;
  const TStreamWriter writer = FindStreamWriter(path);
  if (!writer) {
    io.Aborting = true;
    return false;
  }
  io.Aborting = false;
  if (!io.HasPicture()) return false;
  TBitmap& picture = io.Bitmap();
  if (picture.BitsPerPixel() != 24 && picture.BitsPerPixel() != 1) picture = ToTrueColor(picture);

  std::vector<std::uint8_t> bytes;
  bool complete = false;
  try {
    complete = writer(bytes, picture, io.Params, io);
  } catch (const EInvalidGraphic& e) {
    io.Aborting = true;
    throw EInvalidGraphic(path.string() + ": " + e.what());
  }
  if (!complete) return false;
  WriteFileReplacing(path, bytes);
  return true;
}

}  // namespace plumvex
