#pragma once
// How the pipelines show colour-reduction progress: every row event of the
// work pixel graphic becomes a percent of one stage of the progress bar.
#include <cstdint>

namespace plumvex {

// Round(step * 100 / max), halves to the even neighbour, exact in integers.
// A one-row picture reports max 0; its only row finishes the stage, so it
// counts as 100 instead of failing the run.
inline int ReducePercent(int step, int max) {
  if (max <= 0) return 100;
  const std::int64_t num = std::int64_t(step) * 100;
  std::int64_t q = num / max, r = num % max;
  if (r < 0) {  // floor division for a negative step
    q -= 1;
    r += max;
  }
  if (2 * r > max || (2 * r == max && (q & 1))) ++q;
  return int(q);
}

}  // namespace plumvex
