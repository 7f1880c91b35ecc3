#pragma once
// Writing a whole file so that a failure never leaves a half-written file under
// the final name: the bytes go to a new scratch file in the same folder, which
// then replaces the destination in one rename. Only a regular file is ever
// replaced (FileToReplace): a link to one keeps being a link and its target
// gets the bytes; a device, pipe, folder or a link to one is refused.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/platform/errors.h"

namespace plumvex {

// A file that could not be written for a fault of the storage rather than of
// the request: the file system is full or over quota, read-only, or reported an
// I/O error. A later run, or a run elsewhere, may succeed where this one failed.
class EStorageFault : public EFileError {
 public:
  using EFileError::EFileError;
};

// Whether a failed write's errno is a fault of the storage (see EStorageFault).
bool IsStorageFault(int errnoValue);

// Writes `bytes` to `path`, replacing an existing file unless that file is
// read-only or not a regular file. Throws EFileError naming the file when it
// cannot be created, written or put in place (EStorageFault when the storage
// is at fault); the previous file, if any, is then left as it was.
void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace plumvex
