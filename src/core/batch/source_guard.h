#pragma once
// TSourceGuard: the identities of a batch job's source files, so that no row
// writes its result over a picture that the job reads — its own source, or a
// source of any other row, whether read already or not. The identity is the
// file itself (device and inode), so a link, a "./" or a second spelling of
// the same file is recognised too.
#include <cstdint>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

namespace plumvex {

// Snapshot of the files a job reads, taken before anything is written.
class TSourceGuard {
 public:
  TSourceGuard() = default;
  explicit TSourceGuard(const std::vector<std::filesystem::path>& sources);

  // True when `destination` names an existing file that is one of the sources.
  bool IsSource(const std::filesystem::path& destination) const;

 private:
  std::set<std::pair<std::uint64_t, std::uint64_t>> ids_;  // (device, inode)
};

}  // namespace plumvex
