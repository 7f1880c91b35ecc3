#include "core/platform/temp_files.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include <signal.h>
#include <unistd.h>

namespace plumvex {
namespace {

// An XDG base folder: the variable when it holds an absolute path, else
// HOME/<fallback>; empty when neither is usable.
std::filesystem::path BaseFolder(const std::string& xdgValue, const std::string& home,
                                 const char* homeRelative) {
  if (!xdgValue.empty() && std::filesystem::path(xdgValue).is_absolute()) return xdgValue;
  if (!home.empty() && std::filesystem::path(home).is_absolute())
    return std::filesystem::path(home) / homeRelative;
  return {};
}

constexpr std::string_view kRunPrefix = "run-";

// The process id in a run folder's name ("run-1234"), or -1 for any other name.
long RunFolderPid(const std::string& name) {
  if (name.size() <= kRunPrefix.size() || name.compare(0, kRunPrefix.size(), kRunPrefix) != 0) return -1;
  long pid = 0;
  for (std::size_t i = kRunPrefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || pid > 100000000) return -1;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid > 0 ? pid : -1;
}

bool ProcessRuns(long pid) { return ::kill(pid_t(pid), 0) == 0 || errno == EPERM; }

// Removes the run folders in `tempDir` whose process has ended. Only folders
// of the run-PID form are touched, and a link is removed as a link (its
// target is left alone).
void RemoveStaleRunFolders(const std::filesystem::path& tempDir, long ownPid) {
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(tempDir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const long pid = RunFolderPid(it->path().filename().string());
    if (pid < 0 || pid == ownPid || ProcessRuns(pid)) continue;
    std::error_code ignored;
    std::filesystem::remove_all(it->path(), ignored);
  }
}

}  // namespace

TProcessTempFolder::TProcessTempFolder(const std::filesystem::path& tempDir, long pid) {
  if (pid < 0) pid = long(::getpid());
  RemoveStaleRunFolders(tempDir, pid);
  files_ = TempFilesIn(tempDir / (std::string(kRunPrefix) + std::to_string(pid)));
  // A folder of this id left by an earlier process that had it: start empty.
  std::error_code ec;
  std::filesystem::remove_all(files_.FTempDir, ec);
  EnsureFolder(files_.FTempDir);
}

TProcessTempFolder::~TProcessTempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(files_.FTempDir, ec);
}

TTempFiles TempFilesIn(const std::filesystem::path& tempDir) {
  TTempFiles files;
  files.FTempDir = tempDir;
  files.FTempJpg = tempDir / "temp.jpg";
  files.FTempGif = tempDir / "temp.gif";
  files.FTempPng = tempDir / "temp.png";
  files.FTempTif = tempDir / "temp.tif";
  files.FTempWebp = tempDir / "temp.webp";
  files.FTempAvif = tempDir / "temp.avif";
  files.FTempJxl = tempDir / "temp.jxl";
  return files;
}

TProgramFiles ProgramFilesFor(const std::filesystem::path& programFolder,
                              bool programFolderWritable, const TUserFolders& user) {
  TProgramFiles files;
  files.FHelpName = programFolder / "plumvex.hlp";
  std::filesystem::path iniFolder = programFolder;
  std::filesystem::path tempParent = programFolder;
  if (!programFolderWritable) {
    const auto config = BaseFolder(user.XdgConfigHome, user.Home, ".config");
    const auto cache = BaseFolder(user.XdgCacheHome, user.Home, ".cache");
    if (!config.empty()) iniFolder = config / "plumvex";
    if (!cache.empty()) tempParent = cache / "plumvex";
  }
  files.FIniName = iniFolder / "plumvex.ini";
  files.Temp = TempFilesIn(tempParent / "Temp");
  return files;
}

bool IsFolderWritable(const std::filesystem::path& folder) {
  std::random_device rd;
  const auto probe = folder / (".plumvex-probe" + std::to_string(rd() % 1000000));
  std::FILE* f = std::fopen(probe.c_str(), "wb");
  if (!f) return false;
  std::fclose(f);
  std::error_code ec;
  std::filesystem::remove(probe, ec);
  return true;
}

bool EnsureFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return std::filesystem::is_directory(folder, ec);
}

}  // namespace plumvex
