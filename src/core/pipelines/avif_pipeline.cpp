#include "core/pipelines/avif_pipeline.h"

#include "core/pipelines/pipeline_steps.h"
#include "core/writers/avif_writer.h"

namespace plumvex {

void ApplyAvifSettings(const TCompressionSettings& settings, TIOParamsVals& params) {
  params.AvifQuality = settings.AVIF_quality;
  params.AvifSpeed = settings.AVIF_speed;
  params.AvifChroma444 = settings.AVIF_chroma == acChroma444;
  params.KeepMetadata = settings.Keep_metadata;
}

TPipelineResult RunAvifPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                                TPGImage&, const TPipelineTarget& target,
                                const TPipelineProgress& progress) {
  TPipelineResult result;
  GuardedRun(result, [&] {
    progress.StageDone();
    TIOParamsVals params = target.WriterParams ? *target.WriterParams : TIOParamsVals{};
    ApplyAvifSettings(settings, params);
    WriteEncodedFile(target.File, picture, params, WriteAvifStream, progress.Percent(1, 2));
    progress.StageDone();
    FinishRun(result, target, picture, progress.Percent(2, 2));
  });
  return result;
}

}  // namespace plumvex
