#include "core/platform/file_replace.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/errors.h"
#include "core/platform/regular_file.h"

namespace plumvex {
namespace {

// The longest file name (one path component) the usual file systems take.
constexpr std::size_t kMaxNameBytes = NAME_MAX;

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

// A scratch name beside `path`: ".NAME.partDIGITS", or the short
// ".plumvex.partDIGITS" when that would pass the file system's name limit
// (a name of 244 bytes or more).
std::filesystem::path ScratchNameFor(const std::filesystem::path& path, std::uint32_t digits) {
  const std::string suffix = ".part" + std::to_string(digits % 1000000);
  std::string name = "." + path.filename().string() + suffix;
  if (name.size() > kMaxNameBytes) name = ".plumvex" + suffix;
  return path.parent_path() / name;
}

// Creates a new scratch file beside `path` (never an existing file, never
// through a link); returns its descriptor and name.
int CreateScratch(const std::filesystem::path& path, std::filesystem::path& scratch) {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    scratch = ScratchNameFor(path, rd());
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAllBytes(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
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
  // A link to a regular file is kept: its target is what gets replaced.
  const std::filesystem::path target = FileToReplace(path);
  // Replacing by rename would get past a read-only file; writing in place
  // would not.
  if (IsReadOnlyFile(target)) Fail(path, std::strerror(EACCES));
  std::filesystem::path scratch;
  const int fd = CreateScratch(target, scratch);
  if (fd < 0) FailWith(path, errno);
  const bool written = WriteAllBytes(fd, bytes);
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  const int closeErrno = errno;  // taken before the clean-up below can change errno
  std::error_code ec;
  if (!written || !closed) {
    std::filesystem::remove(scratch, ec);
    FailWith(path, written ? closeErrno : writeErrno);
  }
  std::filesystem::rename(scratch, target, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    if (ec.category() == std::generic_category() || ec.category() == std::system_category())
      FailWith(path, ec.value());
    Fail(path, ec.message());
  }
}

}  // namespace plumvex
