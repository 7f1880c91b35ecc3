#include "core/pipelines/workspace_engines.h"

#include <exception>

#include "core/platform/file_replace.h"
#include "core/quality/quality_figures.h"
#include "core/quality/target_formats.h"
#include "core/quality/target_pipeline.h"

namespace plumvex {

TPipelineResult TWorkspaceEngines::Run(TOutputFormat format, const TBitmap& picture,
                                       const TCompressionSettings& settings,
                                       const TPipelineTarget& target,
                                       const TPipelineProgress& progress) {
  TPipelineResult result;
  try {
    const TTargetSize* limit = ActiveTargetSize(settings, format);
    result = limit ? RunTargetPipeline(format, picture, settings, limit->Bytes, target, progress)
                   : FormatOf(format).Run(picture, settings, pgImage1_, target, progress);
  } catch (const EStorageFault& e) {
    result = TPipelineResult();
    result.Error = e.what();
    result.StorageFault = true;
  } catch (const std::exception& e) {
    result = TPipelineResult();
    result.Error = e.what();
  } catch (...) {
    result = TPipelineResult();
    result.Error = "unknown error";
  }
  if (!target.KeepWorkImage) pgImage1_.SetPixelGraphic(nullptr);
  if (target.MeasureQuality && result.Created && result.ReadBackIsPicture) {
    result.Quality = TQualityFigures{};  // the picture itself: lossless
  } else if (target.MeasureQuality && result.Created && !result.ReadBack.Empty()) {
    try {
      result.Quality = MeasureQuality(picture, result.ReadBack);
    } catch (const std::exception&) {
      // Not comparable (a size that differs): the result simply has no figures.
    }
  }
  return result;
}

}  // namespace plumvex
