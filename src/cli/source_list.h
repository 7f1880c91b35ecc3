#pragma once
// The pictures one plumvex-cli run converts: the files named on the command
// line as they are, and the readable pictures inside the folders named there.
#include <filesystem>
#include <vector>

namespace plumvex::cli {

// One picture of the run and the folder its results go to.
struct TCliSource {
  std::filesystem::path File;
  std::filesystem::path OutputFolder;
};

// Expands the command line's FILE arguments in their order. A file stays as it
// is (an unreadable or unknown one fails loudly later, when it is read). A
// folder adds its files whose extension some reader takes, sorted by name;
// other files are skipped without a word. With `recursive`, the folder's
// subfolders are searched too, and their pictures' results go to the same
// relative folder under `outputDir`. A folder argument that adds no picture
// is appended to `emptyFolders` when given.
std::vector<TCliSource> CollectSources(const std::vector<std::filesystem::path>& args,
                                       const std::filesystem::path& outputDir, bool recursive,
                                       std::vector<std::filesystem::path>* emptyFolders = nullptr);

}  // namespace plumvex::cli
