#pragma once
// Saving a result: a byte copy of its temporary file under the chosen name.
#include <filesystem>

namespace plumvex::gui {

// Copies `source` to `destination`, replacing it. The bytes go to a fresh
// temporary name in the destination's folder first and are renamed over the
// destination only when complete, so a failed copy (disk full, source gone)
// never truncates or corrupts an existing file. Returns false on any failure
// and leaves no temporary file behind.
bool CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace plumvex::gui
