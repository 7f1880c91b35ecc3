/*
 * Joins the source's file name, cut before its last full stop, and the extension under the output
 * folder.
 */
#include "cli/output_name.h"

#include <string>

namespace plumvex::cli {

std::filesystem::path ResultPath(const std::filesystem::path& outputDir,
                                 const std::filesystem::path& source, std::string_view extension) {
  std::string base = source.filename().string();
  // A leading dot also counts, so ".hidden" leaves an empty base and gives the extension alone.
  if (const auto dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
  return outputDir / (base + std::string(extension));
}

}  // namespace plumvex::cli
