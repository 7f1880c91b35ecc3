#pragma once
// How a batch row's source and destination paths are spelled: the text rules
// the batch dialog's rows and destination folder follow.
#include <string>
#include <string_view>

#include "core/batch/batch_job.h"

namespace plumvex {

// The text without leading and trailing blanks and control characters
// (every character up to and including the space).
std::string TrimText(std::string_view text);

// The folder a destination text names: trimmed, and without trailing path
// separators of either kind ('/' or '\\'), so "out", "out/" and "out\\" are one
// folder (and not a folder named "out\\"); only separators give "/".
std::string BatchFolder(std::string_view destFolder);

// Trimmed folder text followed by the trimmed name text.
std::string BatchSourcePath(const TBatchFile& row);

// The file-name part of `path` without its extension. The extension runs from
// the last full stop of the file name to its end: "x.y.bmp" gives "x.y", a
// name without a full stop ("noext") is kept whole.
std::string BatchBaseName(std::string_view path);

// The destination folder (BatchFolder), one '/', the base name of the row's
// source and the type's lower-case extension: "out", "out/" and "out\\" all
// give "out/Image.jpg" for a JPG row named "Image.JPEG". A `suffix` goes
// between the base name and the extension ("_web" gives "out/Image_web.jpg").
std::string BatchDestination(std::string_view destFolder, const TBatchFile& row,
                             TOutputFormat type, std::string_view suffix = {});

// The same for a source path given whole (the command line's files, whose
// names are taken as they are, blanks included).
std::string BatchDestinationFor(std::string_view destFolder, std::string_view sourcePath,
                                TOutputFormat type, std::string_view suffix = {});

}  // namespace plumvex
