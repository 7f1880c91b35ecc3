#pragma once
// A generated picture for demonstrations and benchmarks: a colour gradient with
// a soft pattern, so that every format has something to compress.
#include <filesystem>

#include "core/platform/bitmap.h"

namespace plumvex::cli {

TBitmap MakeSamplePicture(int width, int height);

// Writes the sample picture to `path`, the format chosen by its extension
// (".png" or ".jpg", the latter at quality 100). Throws on failure, naming the file.
void WriteSamplePicture(const std::filesystem::path& path, int width, int height);

}  // namespace plumvex::cli
