#include "core/quality/workspace_engines.h"

#include <exception>
#include <optional>

#include "core/pipelines/colour_plan.h"
#include "core/pipelines/failed_run.h"
#include "core/quality/quality_figures.h"
#include "core/quality/target_formats.h"
#include "core/quality/target_pipeline.h"

namespace plumvex {

TPipelineResult TWorkspaceEngines::Run(TOutputFormat format, const TBitmap& picture,
                                       const TCompressionSettings& settings,
                                       const TPipelineTarget& target,
                                       const TPipelineProgress& progress) {
  TPipelineResult result;
  std::optional<TColourPlan> colours;
  try {
    colours.emplace(picture, target.WriterParams, FormatOf(format).KeepsProfile(settings));
    TPipelineTarget planned = target;
    planned.WriterParams = colours->WriterParams();
    const TBitmap& encoded = colours->Picture();
    const TTargetSize* limit = ActiveTargetSize(settings, format);
    result = limit ? RunTargetPipeline(format, encoded, settings, limit->Bytes, planned, progress)
                   : FormatOf(format).Run(encoded, settings, pgImage1_, planned, progress);
  } catch (...) {
    result = FailedRunResult();
  }
  if (!target.KeepWorkImage) pgImage1_.SetPixelGraphic(nullptr);
  if (target.MeasureQuality && result.Created && result.ReadBackIsPicture) {
    result.Quality = TQualityFigures{};  // the picture itself: lossless
  } else if (target.MeasureQuality && result.Created && !result.ReadBack.Empty()) {
    try {
      // The file is read back in sRGB (ReadBackInto): so is the picture it is
      // compared with.
      result.Quality = MeasureQuality(colours->SrgbPicture(), result.ReadBack);
    } catch (const std::exception&) {
      // Not comparable (a size that differs): the result simply has no figures.
    }
  }
  return result;
}

}  // namespace plumvex
