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

// A fresh hidden name in the folder of `path` for a file that may or may not
// replace it later (".photo.part123456.jpg"): same folder, so that the move
// is one rename; same extension, so that writers chosen by it still apply.
std::filesystem::path ScratchPathBeside(const std::filesystem::path& path);

// Puts the finished file `scratch` in place of `path` in one rename, with
// the rules of WriteFileReplacing (a read-only file is kept). Throws
// EFileError naming `path` when that fails; `scratch` is then removed.
void MoveFileReplacing(const std::filesystem::path& scratch, const std::filesystem::path& path);

}  // namespace plumvex
