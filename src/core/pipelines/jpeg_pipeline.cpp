#include "core/pipelines/jpeg_pipeline.h"

#include "core/pipelines/pipeline_steps.h"
#include "core/writers/jpeg_writer.h"

namespace plumvex {

void ApplyJpegSettings(const TCompressionSettings& settings, TIOParamsVals& params) {
  params.JpegQuality = settings.JPG_quality;
  params.JpegSmooth = settings.JPG_smooth;
  params.JpegColorSpace = 2;
  params.JpegDctMethod = 2;
  params.JpegOptimalHuffman = true;
  params.JpegProgressive = settings.Progressive_JPG;
  params.KeepMetadata = settings.Keep_metadata;
}

TPipelineResult RunJpegPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                                TPGImage&, const TPipelineTarget& target,
                                const TPipelineProgress& progress) {
  return RunDirectEncode(picture, settings, target, progress, WriteJpegStream, ApplyJpegSettings);
}

}  // namespace plumvex
