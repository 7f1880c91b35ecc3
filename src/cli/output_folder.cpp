#include "cli/output_folder.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "core/platform/file_replace.h"

namespace plumvex::cli {

void CreateOutputFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec && std::filesystem::is_directory(folder, ec)) return;
  // create_directories reports an existing file in the way as success on
  // some library versions; is_directory then tells.
  const int error = ec ? ec.value() : ENOTDIR;
  const std::string message =
      "cannot create the output folder " + folder.string() + ": " + std::strerror(error);
  if (IsStorageFault(error)) throw EStorageFault(message);
  throw EFileError(message);
}

}  // namespace plumvex::cli
