#pragma once
// The one gate for the program's own files (settings, recent list, results):
// a path is read or written only when it is a regular file, a symbolic link
// that leads to a regular file, or nothing yet. A device, a named pipe, a
// socket or a folder, whether named directly or reached through a link, is
// refused with a message naming the path, so that /dev/zero is never read
// and never replaced, and a pipe never holds the program waiting.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace plumvex {

// The file that writing `path` replaces: `path` itself when it is a regular
// file or does not exist yet, or the regular file its link leads to (so the
// link stays a link). Throws EFileError("Cannot write " + path + ": " reason)
// for anything else, a link leading nowhere included.
std::filesystem::path FileToReplace(const std::filesystem::path& path);

// The whole content of `path`, or nothing when it does not exist (nor its
// folder). The open
// never waits (a pipe cannot hold it) and the opened file is checked to be
// regular before a byte is read. Throws EFileError("Cannot read " + path +
// ": " reason) when it is not a regular file, is larger than `maxBytes`, or
// cannot be read.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path,
                                           std::size_t maxBytes);

}  // namespace plumvex
