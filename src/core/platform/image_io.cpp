/*
 * Saves the held picture through a writer chosen by the file's extension: the built-in writers
 * first, then those registered here. The writer fills a byte buffer, and WriteFileReplacing puts
 * that buffer in place only after encoding has finished.
 */
#include "core/platform/image_io.h"

#include <cctype>

#include "core/platform/errors.h"
#include "core/platform/file_replace.h"
#include "core/writers/save_dispatch.h"

namespace plumvex {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void TImageEnIO::RegisterWriter(std::string extension, TStreamWriter writer) {
  // Extensions are stored lower-cased and compared without their full stop. When an extension is
  // registered twice, the first registration wins.
  registered_.emplace_back(Lower(std::move(extension)), writer);
}

TStreamWriter TImageEnIO::WriterFor(const std::filesystem::path& path) const {
  if (TStreamWriter builtIn = FindStreamWriter(path)) return builtIn;
  const std::string ext = LowerExtension(path);
  // An empty extension or a lone "." matches no registered writer.
  if (ext.size() < 2) return nullptr;
  for (const auto& [registeredExt, writer] : registered_)
    if (registeredExt == ext.substr(1)) return writer;
  return nullptr;
}

bool TImageEnIO::SaveToFile(const std::filesystem::path& path) {
  if (path.empty()) return false;
  const TStreamWriter writer = WriterFor(path);
  if (!writer) {
    Aborting = true;
    return false;
  }
  Aborting = false;
  // With no picture there is nothing to save; Aborting stays false in that case.
  if (!attached_ && !loaded_) return false;
  TBitmap& picture = Bitmap();
  // Depths other than 1 and 24 are converted to 24 bits through the reference, so the held picture
  // itself is replaced.
  if (picture.BitsPerPixel() != 24 && picture.BitsPerPixel() != 1) picture = ToTrueColor(picture);

  std::vector<std::uint8_t> bytes;
  bool complete = false;
  try {
    complete = writer(bytes, picture, Params, *this);
  } catch (const EInvalidGraphic& e) {
    Aborting = true;
    // The writer's message is thrown again with the file's path in front of it.
    throw EInvalidGraphic(path.string() + ": " + e.what());
  }
  if (!complete) return false;
  WriteFileReplacing(path, bytes);
  return true;
}

}  // namespace plumvex
