#include "core/pipelines/webp_pipeline.h"

#include "core/pipelines/pipeline_steps.h"
#include "core/writers/webp_writer.h"

namespace plumvex {

void ApplyWebpSettings(const TCompressionSettings& settings, TIOParamsVals& params) {
  params.WebpQuality = settings.WEBP_quality;
  params.WebpLossless = settings.WEBP_lossless;
  params.WebpMethod = settings.WEBP_effort;
  params.KeepMetadata = settings.Keep_metadata;
  params.KeepAlpha = settings.Keep_alpha;
}

TPipelineResult RunWebpPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                                TPGImage&, const TPipelineTarget& target,
                                const TPipelineProgress& progress) {
  return RunDirectEncode(picture, settings, target, progress, WriteWebpStream, ApplyWebpSettings);
}

}  // namespace plumvex
