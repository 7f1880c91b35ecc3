#pragma once
// The list of --files-from: source paths read from a file or from standard
// input, as find, a job engine or a previous step writes them.
#include <filesystem>
#include <string>
#include <vector>

namespace plumvex::cli {

// The paths in `text`: one a line (a trailing carriage return is dropped, so
// a list written on Windows reads too), or, with `nullSeparated`, separated
// by NUL bytes as `find -print0` writes them. Empty entries are skipped.
std::vector<std::filesystem::path> SplitFileList(const std::string& text, bool nullSeparated);

// Reads the list from `listFile` ("-" for standard input). Throws EUsageError
// naming the file when it cannot be read or is not a regular file or pipe
// (a folder, a device).
std::vector<std::filesystem::path> ReadFileList(const std::filesystem::path& listFile,
                                                bool nullSeparated);

}  // namespace plumvex::cli
