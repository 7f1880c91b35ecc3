#include "core/platform/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include <unistd.h>

#include "core/platform/errors.h"

namespace plumvex {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& reason) {
  throw EFileError("Cannot write " + path.string() + ": " + reason);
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
  // would not, and a read-only file is the user's way of saying "keep this".
  std::error_code existsError;
  if (std::filesystem::exists(path, existsError) && ::access(path.c_str(), W_OK) != 0)
    Fail(path, std::strerror(errno));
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

}  // namespace plumvex
