#pragma once
// TWorkspaceEngines: the objects the format pipelines work with from one run
// to the next — the work pixel graphic holder — and the one call
// that makes a format's result: its pipeline, or its target-size search, and
// the quality figures of the file read back. It sits above the pipelines, with
// the search and the figures. The main window keeps one for its results; each
// batch worker keeps its own.
#include <filesystem>

#include "core/pipelines/output_formats.h"
#include "core/quality/quality_figures.h"

namespace plumvex {

// Runs the format pipelines and owns their shared state.
class TWorkspaceEngines {
 public:
  TWorkspaceEngines() = default;
  TWorkspaceEngines(const TWorkspaceEngines&) = delete;
  TWorkspaceEngines& operator=(const TWorkspaceEngines&) = delete;

  // Runs the pipeline of `format` over `picture` into `target`, or, when the
  // format's size limit is on in `settings`, its target-size search
  // (target_pipeline.h). The pipeline gets `picture` in the colours the
  // result keeps (colour_plan.h): the source's with its profile, or sRGB.
  // With target.MeasureQuality the result read back is compared with
  // `picture`, both in sRGB. Never throws: every failure, also outside a
  // pipeline's own guard (memory running out), comes back as a result that is
  // not created.
  TPipelineResult Run(TOutputFormat format, const TBitmap& picture,
                      const TCompressionSettings& settings, const TPipelineTarget& target,
                      const TPipelineProgress& progress = {});

 private:
  TPGImage pgImage1_;  // the work pixel graphic holder: it keeps the picture drawn last
};

}  // namespace plumvex
