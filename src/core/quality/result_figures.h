#pragma once
// TResultFigures: what the window reports about a created result beside its
// size — how close it is to the picture and, after a run with a size limit,
// whether the limit was met. Taken from the pipeline's result once per
// creation and kept with the result until it is discarded or created again.
#include <optional>
#include <string>
#include <string_view>

#include "core/pipelines/pipeline_result.h"
#include "core/quality/quality_figures.h"

namespace plumvex {

// The figures of one created result.
struct TResultFigures {
  std::optional<TQualityFigures> Quality;
  std::optional<TTargetOutcome> Target;

  static TResultFigures Of(const TPipelineResult& result) { return {result.Quality, result.Target}; }
};

// The quality panel: "SSIM 0.987", "lossless", or empty when not measured.
std::string QualityPanelText(const TResultFigures& figures);

// The target panel after a miss: "12.5 Kb over target" ("26 bytes over
// target" below a kilobyte), short enough for the panel of a window at its
// smallest; the limit itself stands in the palette. Empty otherwise.
std::string TargetPanelText(const TResultFigures& figures, std::string_view decimalPoint = ".");

}  // namespace plumvex
