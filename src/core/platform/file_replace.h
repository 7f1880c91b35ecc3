#pragma once
// Writing a whole file so that a failure never leaves a half-written file under
// the final name: the bytes go to a new scratch file in the same folder, which
// then replaces the destination in one rename. Only a regular file is ever
// replaced (FileToReplace): a link to one keeps being a link and its target
// gets the bytes; a device, pipe, folder or a link to one is refused.
#include <cstdint>
#include <filesystem>
#include <span>

namespace plumvex {

// Writes `bytes` to `path`, replacing an existing file unless that file is
// read-only or not a regular file. Throws EFileError naming the file when it
// cannot be created, written or put in place; the previous file, if any, is
// then left as it was.
void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace plumvex
