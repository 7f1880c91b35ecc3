#pragma once
// Creating a run's output folders, with the reason when that fails, so that a
// full or read-only file system (a fault a later run may cure) can be told
// from a name that can never be a folder.
#include <filesystem>

namespace plumvex::cli {

// Creates `folder` with every missing parent. Throws EStorageFault naming the
// folder when the storage is at fault (full, quota, read-only, I/O error),
// else EFileError naming it and the reason (a file in the way, no
// permission).
void CreateOutputFolder(const std::filesystem::path& folder);

}  // namespace plumvex::cli
