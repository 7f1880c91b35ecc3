/*
 * Keeps the program's own file reads and writes to regular files. FileToReplace inspects the path
 * itself with lstat, follows a link with stat, and returns the canonical target, so writing
 * replaces that file and leaves the link as a link. ReadRegularFile opens first and then checks
 * the open descriptor with fstat, so the type it tests is the type of the file it reads. Failures
 * throw EFileError through FailWrite or FailRead, and TOpenFile closes the descriptor on every
 * exit, throws included.
 */
#include "core/platform/regular_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/errors.h"

namespace plumvex {
namespace {

[[noreturn]] void FailWrite(const std::filesystem::path& path, const std::string& reason) {
  throw EFileError("Cannot write " + path.string() + ": " + reason);
}

[[noreturn]] void FailRead(const std::filesystem::path& path, const std::string& reason) {
  throw EFileError("Cannot read " + path.string() + ": " + reason);
}

// Closes the descriptor on every exit.
class TOpenFile {
 public:
  explicit TOpenFile(int fd) : fd_(fd) {}
  ~TOpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  TOpenFile(const TOpenFile&) = delete;
  TOpenFile& operator=(const TOpenFile&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::filesystem::path FileToReplace(const std::filesystem::path& path) {
  struct stat own {};
  if (::lstat(path.c_str(), &own) != 0) {
    // A missing path, or a missing folder on the way to it, counts as a file not written yet, so
    // the path itself is returned.
    if (errno == ENOENT || errno == ENOTDIR) return path;
    FailWrite(path, std::strerror(errno));
  }
  if (S_ISREG(own.st_mode)) return path;
  if (!S_ISLNK(own.st_mode)) FailWrite(path, "not a regular file");
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) {
    // lstat succeeded, so the link exists, and ENOENT from stat here means that its target does
    // not.
    if (errno == ENOENT) FailWrite(path, "a link that leads to no file");
    FailWrite(path, std::strerror(errno));
  }
  if (!S_ISREG(target.st_mode)) FailWrite(path, "a link to something other than a regular file");
  std::error_code ec;
  // canonical resolves every link in a chain, so a link to a link yields the final regular file.
  std::filesystem::path resolved = std::filesystem::canonical(path, ec);
  if (ec) FailWrite(path, ec.message());
  return resolved;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path,
                                           std::size_t maxBytes) {
  // O_NONBLOCK lets the open of a named pipe with no writer return at once, and the fstat check
  // below then refuses it.
  const TOpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    FailRead(path, std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) FailRead(path, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) FailRead(path, "not a regular file");
  if (std::uint64_t(info.st_size) > maxBytes)
    FailRead(path, "larger than " + std::to_string(maxBytes) + " bytes");
  // Never more than fstat gave: a file that grows meanwhile is read as it was.
  std::string text(std::size_t(info.st_size), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(file.Get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailRead(path, std::strerror(errno));
    // Zero means end of file, so a file that shrank after fstat ends the loop early, and resize
    // keeps only the bytes read.
    if (n == 0) break;
    got += std::size_t(n);
  }
  text.resize(got);
  return text;
}

}  // namespace plumvex
