#pragma once
// Save by extension: the output format whose extensions include a file name's
// (compared in lower case, so "PHOTO.JPG" selects the same writer as
// "photo.jpg") chooses the stream writer, from the format table
// (output_formats.h). Formats whose pipeline writes its file itself (GIF,
// TIF) have no stream writer; their extensions, like any unknown one, write
// nothing.
#include <filesystem>

#include "core/platform/image_io.h"
#include "core/writers/stream_writer.h"

namespace plumvex {

// The stream writer for the extension of `fileName`, or nullptr.
TStreamWriter FindStreamWriter(const std::filesystem::path& fileName);

// Writes io.Bitmap() to `path` with the writer FindStreamWriter chooses and
// the settings of io.Params:
//  - empty name: nothing happens; returns false;
//  - no writer for the extension: nothing is written, io.Aborting is set; false;
//  - otherwise io.Aborting is cleared; with no bitmap attached and none loaded,
//    nothing happens (false); a bitmap that is neither 24 nor 1 bit deep is
//    converted to 24 bits in place; the file is encoded in memory and written
//    only when complete (replacing an existing file); returns true.
//  - a write stopped through io.Aborting writes nothing and returns false.
// Throws EInvalidGraphic (with io.Aborting set) when the encoder fails and
// EFileError when the file cannot be written; messages name the file. In
// every failure an existing file of that name is left as it was.
bool SaveImageFile(TImageEnIO& io, const std::filesystem::path& path);

}  // namespace plumvex
