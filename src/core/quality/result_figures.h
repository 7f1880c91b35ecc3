#pragma once
// TResultFigures: what the window reports about a created result beside its
// size — how close it is to the picture and, after a run with a size limit,
// whether the limit was met. Taken from the pipeline's result once per
// creation and kept with the result until it is discarded or created again.
#include <optional>
#include <string>

#include "core/pipelines/pipeline_result.h"

namespace plumvex {

// The figures of one created result.
struct TResultFigures {
  std::optional<TQualityFigures> Quality;
  std::optional<TTargetOutcome> Target;

  static TResultFigures Of(const TPipelineResult& result) { return {result.Quality, result.Target}; }
};

// The quality panel: "SSIM 0.987", "lossless", or empty when not measured.
std::string QualityPanelText(const TResultFigures& figures);

// The target panel: "Target 200 Kb missed by 12.5 Kb" after a miss, else empty.
std::string TargetPanelText(const TResultFigures& figures);

}  // namespace plumvex
