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

void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  if (path.filename().empty()) Fail(path, "no file name");
  // Replacing by rename would get past a read-only file; writing in place
  // would not.
  if (IsReadOnlyFile(path)) Fail(path, std::strerror(EACCES));
  const std::filesystem::path scratch = ScratchNameFor(path);
  std::FILE* f = std::fopen(scratch.c_str(), "wb");
  if (!f) Fail(path, std::strerror(errno));
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int writeErrno = errno;
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (!written || !closed) {
    std::filesystem::remove(scratch, ec);
    Fail(path, std::strerror(written ? errno : writeErrno));
  }
  std::filesystem::rename(scratch, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    Fail(path, ec.message());
  }
}

std::filesystem::path ScratchPathBeside(const std::filesystem::path& path) {
  std::random_device rd;
  return path.parent_path() / ("." + path.stem().string() + ".part" +
                               std::to_string(rd() % 1000000) + path.extension().string());
}

void MoveFileReplacing(const std::filesystem::path& scratch, const std::filesystem::path& path) {
  std::error_code ec;
  if (path.filename().empty() || IsReadOnlyFile(path)) {
    std::filesystem::remove(scratch, ec);
    Fail(path, path.filename().empty() ? "no file name" : std::strerror(EACCES));
  }
  std::filesystem::rename(scratch, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    Fail(path, ec.message());
  }
}

}  // namespace plumvex
