/*
 * Only the final path component is searched, so dots in folder names never count; ".bashrc" gives
 * the whole name, and "x." gives ".".
 */
#include "core/platform/file_extension.h"

#include <cctype>

namespace plumvex {

std::string LowerExtension(const std::filesystem::path& fileName) {
  const std::string name = fileName.filename().string();
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace plumvex
