#pragma once
// Writing a whole file so that a failure never leaves a half-written file under
// the final name: the bytes go to a scratch file in the same folder, which then
// replaces the destination in one rename.
#include <cstdint>
#include <filesystem>
#include <span>

namespace plumvex {

// Writes `bytes` to `path`, replacing an existing file unless that file is
// read-only. Throws EFileError naming
// the file when it cannot be created, written or put in place; the previous
// file, if any, is then left as it was.
void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace plumvex
