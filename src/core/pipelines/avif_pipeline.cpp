#include "core/pipelines/avif_pipeline.h"

#include "core/pipelines/pipeline_steps.h"
#include "core/writers/avif_writer.h"

namespace plumvex {

void ApplyAvifSettings(const TCompressionSettings& settings, TIOParamsVals& params) {
  params.AvifQuality = settings.AVIF_quality;
  params.AvifSpeed = settings.AVIF_speed;
  params.AvifChroma444 = settings.AVIF_chroma == acChroma444;
  params.KeepMetadata = settings.Keep_metadata;
  params.KeepAlpha = settings.Keep_alpha;
}

TPipelineResult RunAvifPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                                TPGImage&, const TPipelineTarget& target,
                                const TPipelineProgress& progress) {
  return RunDirectEncode(picture, settings, target, progress, WriteAvifStream, ApplyAvifSettings);
}

}  // namespace plumvex
