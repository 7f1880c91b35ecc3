#pragma once
// Watches one folder (Linux inotify) and counts what happens to its files, so
// that a test can tell how many times a file was replaced, not only what it
// holds at the end.
#include <filesystem>
#include <map>
#include <string>

namespace plumvex::test {

// Counts renames onto each name and files created in a folder from
// construction on. Events are read when a count is asked for.
class TFolderWatch {
 public:
  explicit TFolderWatch(const std::filesystem::path& folder);
  ~TFolderWatch();
  TFolderWatch(const TFolderWatch&) = delete;
  TFolderWatch& operator=(const TFolderWatch&) = delete;

  // Whether the watch could be set up (a test skips otherwise).
  bool Active() const { return fd_ >= 0; }
  // Files renamed onto `name` (each is one replace of that file).
  int RenamesOnto(const std::string& name);
  // Files created in the folder, by any name.
  int FilesCreated();

 private:
  void Drain();

  int fd_ = -1;
  std::map<std::string, int> renamedOnto_;
  int created_ = 0;
};

}  // namespace plumvex::test
