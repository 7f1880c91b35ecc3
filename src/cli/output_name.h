#pragma once
// How a result file is named from its source: the source's base name (its file
// name without the text from the last full stop on) plus the format's extension,
// in the output folder. "x.y.bmp" gives "x.y", "noext" stays "noext".
#include <filesystem>
#include <string_view>

namespace plumvex::cli {

std::filesystem::path ResultPath(const std::filesystem::path& outputDir,
                                 const std::filesystem::path& source, std::string_view extension);

}  // namespace plumvex::cli
