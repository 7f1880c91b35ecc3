// The I/O component's reading. Saving by extension lives above the writers
// (core/pipelines/save_by_extension.h), so the readers never pull them in.
#include "core/platform/image_io.h"

#include "core/platform/image_reader.h"

namespace plumvex {

TBitmap& TImageEnIO::LoadFromFile(const std::filesystem::path& path) {
  TReadOptions options;
  options.Background = Background;
  options.OnProgress = OnProgress;
  // Decode into a temporary so a failed read leaves the picture as it was.
  TBitmap picture = ReadImageFile(path, Params, options);
  Bitmap() = std::move(picture);
  if (!attached_) loaded_ = true;
  return Bitmap();
}

}  // namespace plumvex
