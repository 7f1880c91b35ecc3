#pragma once
// Save by extension: which stream writer a file name selects. The extension is
// compared in lower case, so "PHOTO.JPG" selects the same writer as "photo.jpg".
//
// Built-in rows: ".jpg" and ".jpeg" -> WriteJpegStream; ".png" -> WritePngStream;
// ".webp" -> WriteWebpStream; ".avif" -> WriteAvifStream.
// Any other extension has no built-in writer; the I/O component then looks in its
// own registrations (TImageEnIO::RegisterWriter) and otherwise writes nothing.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/writers/stream_writer.h"

namespace plumvex {

// One row of the dispatch table.
struct TWriterEntry {
  std::string_view Extension;  // with the dot, lower case
  TStreamWriter Writer;
};

// The extension of `fileName` from its last full stop, in lower case (ASCII);
// empty when the file name has no full stop.
std::string LowerExtension(const std::filesystem::path& fileName);

// The built-in writer for the extension of `fileName`, or nullptr.
TStreamWriter FindStreamWriter(const std::filesystem::path& fileName);

}  // namespace plumvex
