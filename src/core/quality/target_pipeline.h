#pragma once
// Creating a result that must fit a size limit: the format's search
// (target_formats.h) in place of its pipeline, keeping the very file the
// search chose and ending the run the way the pipelines do (written whole at
// the target, read back for the window, its size taken). The window, the batch
// and the command line reach it through TWorkspaceEngines::Run when the
// format's limit is on.
//
// Progress: the tries are stage 1 of 2 on the window's bar, the reading back
// stage 2 of 2; the batch gauge moves the format's BatchStages steps as the
// plain pipeline does.
#include <cstdint>
#include <string>

#include "core/pipelines/output_formats.h"
#include "core/pipelines/pipeline.h"

namespace plumvex {

// Runs the search of `format` for `limit` bytes over `picture` with the other
// fields of `settings` and writes the kept file to target.File. The result's
// Target says what was chosen and whether it fitted; a miss is still a
// created result (the smallest file the search found). Never throws: a
// failure gives a result that is not created and leaves an existing file at
// the target as it was.
TPipelineResult RunTargetPipeline(TOutputFormat format, const TBitmap& picture,
                                  const TCompressionSettings& settings, std::uint64_t limit,
                                  const TPipelineTarget& target,
                                  const TPipelineProgress& progress = {});

// "Target 200 Kb missed by 12.5 Kb"; empty when the limit was met.
std::string TargetMissText(const TTargetOutcome& outcome);

// The setting the search chose, for people ("quality 63"); empty when the
// format has no search.
std::string TargetChoiceText(TOutputFormat format, const TTargetOutcome& outcome);

}  // namespace plumvex
