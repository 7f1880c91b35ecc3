#pragma once
// Size texts of the status bar: a size in kilobytes with at most one decimal,
// followed by " Kb". The kilobytes are Round(bytes * 0.009765625) * 0.1
// (0.009765625 = 10/1024, halves rounded to the even neighbour), written in the
// shortest general form: 1536 -> "1.5 Kb", 1024 -> "1 Kb", 52 -> "0.1 Kb",
// 51 -> "0 Kb", 256 -> "0.2 Kb".
//
// The decimal separator is the caller's choice, never the process's C locale:
// texts for people use the user's separator ("1,5 Kb" in a German locale),
// machine-readable output keeps ".".
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace plumvex {

// The size text of `bytes`.
std::string SizeText(std::uint64_t bytes, std::string_view decimalPoint = ".");

// The size text of the file at `path`. An empty path, and a file that cannot be
// found or sized (for example deleted meanwhile), give an empty text: the status
// bar then shows no size rather than a wrong one.
std::string FileSizeText(const std::filesystem::path& path, std::string_view decimalPoint = ".");

// The size text of an uncompressed picture: 3 bytes per pixel
// (100 x 100 -> "29.3 Kb").
std::string RawSizeText(int width, int height, std::string_view decimalPoint = ".");

}  // namespace plumvex
