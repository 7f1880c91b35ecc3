#include "core/pipelines/webp_pipeline.h"

#include "core/pipelines/pipeline_steps.h"
#include "core/writers/webp_writer.h"

namespace plumvex {

void ApplyWebpSettings(const TCompressionSettings& settings, TIOParamsVals& params) {
  params.WebpQuality = settings.WEBP_quality;
  params.WebpLossless = settings.WEBP_lossless;
  params.WebpMethod = settings.WEBP_effort;
  params.KeepMetadata = settings.Keep_metadata;
}

TPipelineResult RunWebpPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                                TPGImage&, const TPipelineTarget& target,
                                const TPipelineProgress& progress) {
  TPipelineResult result;
  GuardedRun(result, [&] {
    progress.StageDone();
    TIOParamsVals params = target.WriterParams ? *target.WriterParams : TIOParamsVals{};
    ApplyWebpSettings(settings, params);
    WriteEncodedFile(target.File, picture, params, WriteWebpStream, progress.Percent(1, 2));
    progress.StageDone();
    FinishRun(result, target, picture, progress.Percent(2, 2));
  });
  return result;
}

}  // namespace plumvex
