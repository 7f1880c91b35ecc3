#pragma once
// The extension of a file name as every table of the program compares it:
// readers by extension, save by extension and the output formats.
#include <filesystem>
#include <string>

namespace plumvex {

// The extension of `fileName` from the last full stop of its last component,
// with the full stop and in lower case (ASCII): "dir.d/x.y.BMP" gives ".bmp".
// Empty when the name has no full stop.
std::string LowerExtension(const std::filesystem::path& fileName);

}  // namespace plumvex
