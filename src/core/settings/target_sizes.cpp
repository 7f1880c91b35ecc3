#include "core/settings/target_sizes.h"

#include <algorithm>

namespace plumvex {

int TTargetSize::Kb() const {
  return int(std::clamp<std::uint64_t>(Bytes / 1024, kTargetKbMin, kTargetKbMax));
}

std::string TargetOnKey(const TTargetSizeField& field) {
  return std::string(field.Format) + "_target";
}

std::string TargetKbKey(const TTargetSizeField& field) {
  return std::string(field.Format) + "_target_KB";
}

}  // namespace plumvex
