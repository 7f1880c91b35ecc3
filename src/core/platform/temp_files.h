#pragma once
// Where the program keeps its own files: the settings file "plumvex.ini", the
// help file "plumvex.hlp" and the folder "Temp" of the temporary results
// "temp.jpg", "temp.gif", "temp.png", "temp.tif", "temp.webp", "temp.avif",
// "temp.jxl".
//
// They live next to the executable when that folder is writable (a portable
// install). Otherwise the settings file goes to $XDG_CONFIG_HOME/plumvex and the
// temporary folder to $XDG_CACHE_HOME/plumvex/Temp (~/.config and ~/.cache when
// those variables are unset or not absolute). The help file is read-only and
// always ships next to the program.
//
// The functions here are pure: the caller passes the executable's folder, its
// writability and the environment values. Each running window then keeps its
// temporary results in a folder of its own inside "Temp" (TProcessTempFolder),
// so that two windows never read or save each other's results.
#include <filesystem>
#include <string>

namespace plumvex {

// The temporary result files of the workspace, one per format.
struct TTempFiles {
  std::filesystem::path FTempDir;  // the folder "Temp"
  std::filesystem::path FTempJpg;  // FTempDir / "temp.jpg"
  std::filesystem::path FTempGif;
  std::filesystem::path FTempPng;
  std::filesystem::path FTempTif;
  std::filesystem::path FTempWebp;
  std::filesystem::path FTempAvif;
  std::filesystem::path FTempJxl;
};

// The temporary files inside the folder `tempDir` itself.
TTempFiles TempFilesIn(const std::filesystem::path& tempDir);

// The environment values the fallback folders are built from ("" when unset).
struct TUserFolders {
  std::string Home;           // $HOME
  std::string XdgConfigHome;  // $XDG_CONFIG_HOME
  std::string XdgCacheHome;   // $XDG_CACHE_HOME
};

// The program's own files.
struct TProgramFiles {
  std::filesystem::path FIniName;   // "plumvex.ini"
  std::filesystem::path FHelpName;  // "plumvex.hlp"
  TTempFiles Temp;
};

// The program's files for an executable in `programFolder`. With no usable
// fallback (no absolute $HOME nor XDG folder) the program folder is used anyway.
TProgramFiles ProgramFilesFor(const std::filesystem::path& programFolder,
                              bool programFolderWritable, const TUserFolders& user);

// True when a file can be created in `folder` (tested by creating and removing
// a scratch file).
bool IsFolderWritable(const std::filesystem::path& folder);

// One running program's own temporary folder, "run-PID" inside the folder
// "Temp" (PID: the process id). Making it first removes the run folders of
// processes that no longer run (left by a crash); the folder and everything
// in it is removed again at destruction. A folder that cannot be made only
// makes the pipelines fail later, as for the shared folder.
class TProcessTempFolder {
 public:
  // `pid` is the owner's process id (this process unless a test says otherwise).
  explicit TProcessTempFolder(const std::filesystem::path& tempDir, long pid = -1);
  ~TProcessTempFolder();
  TProcessTempFolder(const TProcessTempFolder&) = delete;
  TProcessTempFolder& operator=(const TProcessTempFolder&) = delete;

  // The temporary files inside this run's folder.
  const TTempFiles& Files() const { return files_; }

 private:
  TTempFiles files_;
};

// Creates `folder` with every missing parent; false when it cannot. Never throws:
// a missing temporary folder only makes the pipelines fail later.
bool EnsureFolder(const std::filesystem::path& folder);

}  // namespace plumvex
