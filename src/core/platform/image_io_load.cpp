// Reading half of the I/O component, kept apart from saving so that a program
// that only writes does not pull in every decoder.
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
