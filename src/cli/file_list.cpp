/*
 * Turns the --files-from list into source paths. ReadFileList opens the named file, or takes
 * standard input for "-", reads all of it through ReadAllFrom and hands the text to SplitFileList.
 * Every open, stat or read failure goes through Refuse and becomes an EUsageError, so a bad list
 * is reported like a bad command line.
 */
#include "cli/file_list.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli_options.h"

namespace plumvex::cli {
namespace {

[[noreturn]] void Refuse(const std::filesystem::path& listFile, const std::string& reason) {
  throw EUsageError("--files-from " + listFile.string() + ": " + reason);
}

// Everything readable from `fd` until its end.
std::string ReadAllFrom(int fd, const std::filesystem::path& listFile) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return text;
    // A signal that arrives during the read (the Ctrl-C handler, for one) is retried rather than
    // reported as a failed list.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Refuse(listFile, std::strerror(errno));
    text.append(buffer, std::size_t(n));
  }
}

}  // namespace

std::vector<std::filesystem::path> SplitFileList(const std::string& text, bool nullSeparated) {
  const char separator = nullSeparated ? '\0' : '\n';
  std::vector<std::filesystem::path> paths;
  std::size_t start = 0;
  // Each pass takes one entry up to the next separator or the end. For "a\n\nb\n" the entries are
  // "a", "" and "b": the empty one is skipped, and after "b" start equals text.size(), so the
  // final separator adds nothing.
  while (start < text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    std::string entry = text.substr(start, end - start);
    // Only in line mode: in a NUL-separated list a carriage return can be part of a file name.
    if (!nullSeparated && !entry.empty() && entry.back() == '\r') entry.pop_back();
    if (!entry.empty()) paths.emplace_back(std::move(entry));
    start = end + 1;
  }
  return paths;
}

std::vector<std::filesystem::path> ReadFileList(const std::filesystem::path& listFile,
                                                bool nullSeparated) {
  if (listFile == "-") return SplitFileList(ReadAllFrom(STDIN_FILENO, "-"), nullSeparated);
  // O_NONBLOCK: opening a FIFO without a writer must not hang; it is cleared
  // once the file is known to be one we read.
  const int fd = ::open(listFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) Refuse(listFile, std::strerror(errno));
  struct stat info {};
  // FIFOs are accepted alongside regular files, so a pipe or process substitution can feed the
  // list.
  if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
    ::close(fd);
    Refuse(listFile, "not a regular file");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Refuse throws from inside ReadAllFrom; the catch closes the descriptor before the error goes
  // on.
  try {
    std::string text = ReadAllFrom(fd, listFile);
    ::close(fd);
    return SplitFileList(text, nullSeparated);
  } catch (...) {
    ::close(fd);
    throw;
  }
}

}  // namespace plumvex::cli
