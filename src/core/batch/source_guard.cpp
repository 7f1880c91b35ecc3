#include "core/batch/source_guard.h"

#include <sys/stat.h>

#include <optional>

namespace plumvex {
namespace {

std::optional<std::pair<std::uint64_t, std::uint64_t>> FileId(const std::filesystem::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  return std::make_pair(std::uint64_t(st.st_dev), std::uint64_t(st.st_ino));
}

}  // namespace

TSourceGuard::TSourceGuard(const std::vector<std::filesystem::path>& sources) {
  for (const auto& source : sources)
    if (auto id = FileId(source)) ids_.insert(*id);
}

bool TSourceGuard::IsSource(const std::filesystem::path& destination) const {
  const auto id = FileId(destination);
  return id && ids_.count(*id) != 0;
}

}  // namespace plumvex
