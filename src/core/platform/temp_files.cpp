#include "core/platform/temp_files.h"

#include <cstdio>
#include <random>
#include <system_error>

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

}  // namespace

TTempFiles TempFilesIn(const std::filesystem::path& tempDir) {
  TTempFiles files;
  files.FTempDir = tempDir;
  files.FTempJpg = tempDir / "temp.jpg";
  files.FTempGif = tempDir / "temp.gif";
  files.FTempPng = tempDir / "temp.png";
  files.FTempTif = tempDir / "temp.tif";
  files.FTempWebp = tempDir / "temp.webp";
  files.FTempAvif = tempDir / "temp.avif";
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
