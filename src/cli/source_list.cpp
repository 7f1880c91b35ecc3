/*
 * Expands the command-line arguments into sources: anything not a folder passes through as a file,
 * and each folder is listed, optionally recursively, for regular files whose name some reader
 * takes. Each listed picture keeps its relative subfolder under the output folder.
 */
#include "cli/source_list.h"

#include <algorithm>
#include <system_error>

#include "core/platform/image_reader.h"

namespace plumvex::cli {
namespace {

namespace fs = std::filesystem;

// The readable pictures under `folder`, as paths relative to it, sorted.
std::vector<fs::path> PicturesIn(const fs::path& folder, bool recursive) {
  std::vector<fs::path> found;
  // Listing errors are not thrown: a failure to open or advance ends the listing with what was
  // found so far.
  std::error_code ec;
  const auto take = [&](const fs::directory_entry& entry) {
    std::error_code fileEc;
    // is_regular_file follows symlinks; its error code is local, so an entry that cannot be
    // examined is skipped.
    if (entry.is_regular_file(fileEc) && HasImageReader(entry.path().filename().string()))
      found.push_back(entry.path().lexically_relative(folder));
  };
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      take(*it);
  } else {
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
      take(*it);
  }
  // Sorted relative paths keep the order independent of how the system lists the folder.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::vector<TCliSource> CollectSources(const std::vector<fs::path>& args, const fs::path& outputDir,
                                       bool recursive, std::vector<fs::path>* emptyFolders) {
  std::vector<TCliSource> sources;
  for (const fs::path& arg : args) {
    std::error_code ec;
    // An argument that cannot be examined is not a folder here, so it passes on as a file.
    if (!fs::is_directory(arg, ec)) {
      sources.push_back({arg, outputDir});
      continue;
    }
    const std::vector<fs::path> pictures = PicturesIn(arg, recursive);
    // A folder whose listing failed counts as empty too; a null emptyFolders records nothing.
    if (pictures.empty() && emptyFolders) emptyFolders->push_back(arg);
    for (const fs::path& relative : pictures)
      sources.push_back({arg / relative, relative.has_parent_path()
                                             ? outputDir / relative.parent_path()
                                             : outputDir});
  }
  return sources;
}

}  // namespace plumvex::cli
