#pragma once
// How the pipelines show colour-reduction progress: every row event of the
// work pixel graphic becomes a percent of one stage of the progress bar.
#include <cmath>

#include "core/colour/pixel_graphic.h"
#include "core/platform/progress.h"

namespace plumvex {

// Round(step * 100 / max), halves to even. A one-row picture reports max 0;
// its only row finishes the stage, so it counts as 100.
inline int ReducePercent(int step, int max) {
  if (max <= 0) return 100;
  return int(std::nearbyint(double(step) * 100.0 / max));
}

// The progress handler a pipeline attaches to its work pixel graphic holder.
// `reduceStage` is read at each event: stages 1 and 2 are drawn as stage 1 or
// 2 of 4; 3 (the TIF pipeline, whose own marks are stage 1 of 1) draws in the
// second quarter as stage 2 of 4. It never asks to stop.
inline TPGProgressEvent ReduceProgressHandler(const TStageProgress& progress,
                                              const int& reduceStage) {
  return [&progress, &reduceStage](TPixelGraphic&, int step, int max, bool&) {
    if (!progress) return;
    progress(reduceStage < 3 ? reduceStage : 2, 4, ReducePercent(step, max));
  };
}

}  // namespace plumvex
