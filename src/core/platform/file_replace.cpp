#include "core/platform/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/errors.h"

namespace plumvex {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& reason) {
  throw EFileError("Cannot write " + path.string() + ": " + reason);
}

// Fails with the reason of `errnoValue`, as a storage fault where it is one.
[[noreturn]] void FailWith(const std::filesystem::path& path, int errnoValue) {
  const std::string message = "Cannot write " + path.string() + ": " + std::strerror(errnoValue);
  if (IsStorageFault(errnoValue)) throw EStorageFault(message);
  throw EFileError(message);
}

// A file the user marked read-only: no write permission bit at all, or none
// that lets this process write. The mode bits are checked as well as access(),
// because access() grants root every write, and a read-only file is the
// user's way of saying "keep this" whoever runs the program.
bool IsReadOnlyFile(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;  // not there: nothing to keep
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::filesystem::path ScratchNameFor(const std::filesystem::path& path) {
  std::random_device rd;
  return path.parent_path() /
         ("." + path.filename().string() + ".part" + std::to_string(rd() % 1000000));
}

}  // namespace

bool IsStorageFault(int errnoValue) {
  switch (errnoValue) {
    case ENOSPC:  // file system full
    case EDQUOT:  // quota used up
    case EIO:     // the device failed
    case EROFS:   // a file system remounted read-only after an error
    case ESTALE:  // a network file system lost the file under us
      return true;
    default:
      return false;
  }
}

void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  if (path.filename().empty()) Fail(path, "no file name");
  // Replacing by rename would get past a read-only file; writing in place
  // would not.
  if (IsReadOnlyFile(path)) Fail(path, std::strerror(EACCES));
  const std::filesystem::path scratch = ScratchNameFor(path);
  std::FILE* f = std::fopen(scratch.c_str(), "wb");
  if (!f) FailWith(path, errno);
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int writeErrno = errno;
  const bool closed = std::fclose(f) == 0;
  const int closeErrno = errno;  // taken before the clean-up below can change errno
  std::error_code ec;
  if (!written || !closed) {
    std::filesystem::remove(scratch, ec);
    FailWith(path, written ? closeErrno : writeErrno);
  }
  std::filesystem::rename(scratch, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    if (ec.category() == std::generic_category() || ec.category() == std::system_category())
      FailWith(path, ec.value());
    Fail(path, ec.message());
  }
}

}  // namespace plumvex
