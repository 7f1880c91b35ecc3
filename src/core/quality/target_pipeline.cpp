#include "core/quality/target_pipeline.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/pipelines/pipeline_steps.h"
#include "core/platform/file_replace.h"
#include "core/quality/target_formats.h"

namespace plumvex {
namespace {

constexpr int kStages = 2;  // the tries, the reading back

}  // namespace

TPipelineResult RunTargetPipeline(TOutputFormat format, const TBitmap& picture,
                                  const TCompressionSettings& settings, std::uint64_t limit,
                                  const TPipelineTarget& target, const TPipelineProgress& progress) {
  TPipelineResult result;
  GuardedRun(result, [&] {
    const TTargetFormat* row = TargetFormatOf(format);
    if (!row) throw std::logic_error("no target-size search for " + std::string(FormatOf(format).Name));
    progress.StageDone();  // the loaded source, as every pipeline's first batch stage

    int tries = 0;
    TTargetSearchContext context;
    context.WriterParams = target.WriterParams;
    context.Clock = target.Clock;
    context.EncodeDone = [&] {
      ++tries;
      progress.Mark(1, kStages, std::min(100, tries * 100 / row->MostTries));
    };
    TTargetResult found = row->Fit(picture, settings, limit, context);
    // The plain pipelines move the gauge between their middle stages; the
    // search is all of them.
    for (int stage = 2; stage < FormatOf(format).BatchStages; ++stage) progress.StageDone();

    WriteFileReplacing(target.File, found.Fit.Bytes);
    progress.StageDone();
    TTargetOutcome outcome;
    outcome.Target = limit;
    outcome.Size = found.Fit.Size();
    outcome.Met = found.Fit.Met;
    outcome.Chosen = std::move(found.Settings);
    found.Fit.Bytes = {};  // the file holds them now

    FinishRun(result, target, picture, progress.Percent(2, kStages));
    result.Target = std::move(outcome);
  });
  return result;
}

std::string TargetMissText(const TTargetOutcome& outcome) {
  return TargetMissText(outcome.Target, outcome.Size);
}

std::string TargetChoiceText(TOutputFormat format, const TTargetOutcome& outcome) {
  const TTargetFormat* row = TargetFormatOf(format);
  return row ? row->ChoiceText(outcome.Chosen) : std::string();
}

}  // namespace plumvex
