#pragma once
// Size texts of the status bar: a size in kilobytes with at most one decimal,
// followed by " Kb". The kilobytes are Round(bytes * 0.009765625) * 0.1
// (0.009765625 = 10/1024, halves rounded to the even neighbour), written in the
// shortest general form with '.' as decimal separator whatever the locale:
// 1536 -> "1.5 Kb", 1024 -> "1 Kb", 52 -> "0.1 Kb", 51 -> "0 Kb", 256 -> "0.2 Kb".
#include <cstdint>
#include <filesystem>
#include <string>

namespace plumvex {

// The size text of `bytes`.
std::string SizeText(std::uint64_t bytes);

// The size text of the file at `path`. An empty path, and a file that cannot be
// found or sized (for example deleted meanwhile), give an empty text: the status
// bar then shows no size rather than a wrong one.
std::string FileSizeText(const std::filesystem::path& path);

// The size text of an uncompressed picture: 3 bytes per pixel
// (100 x 100 -> "29.3 Kb").
std::string RawSizeText(int width, int height);

}  // namespace plumvex
