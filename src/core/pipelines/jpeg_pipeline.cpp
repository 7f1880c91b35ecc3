#include "core/pipelines/jpeg_pipeline.h"

#include <exception>
#include <system_error>

#include "core/pipelines/read_back.h"
#include "core/platform/image_io.h"

namespace plumvex {

void ApplyJpegSettings(const TCompressionSettings& settings, TIOParamsVals& params) {
  params.JpegQuality = settings.JPG_quality;
  params.JpegSmooth = settings.JPG_smooth;
  params.JpegColorSpace = 2;
  params.JpegDctMethod = 2;
  params.JpegOptimalHuffman = true;
  params.JpegProgressive = settings.Progressive_JPG;
}

TPipelineResult RunJpegPipeline(TBitmap& picture, const TCompressionSettings& settings,
                                const std::filesystem::path& output,
                                const TStageProgress& progress) {
  TPipelineResult result;
  try {
    TImageEnIO writer;
    if (progress) writer.OnProgress = [&progress](int percent) { progress(1, 2, percent); };
    writer.AttachBitmap(&picture);
    ApplyJpegSettings(settings, writer.Params);
    const bool written = writer.SaveToFile(output);
    writer.DetachBitmap();
    if (!written) {
      result.Error = "Nothing was written to " + output.string();
      return result;
    }

    CompleteFromFile(result, output, progress, 2, 2);
  } catch (const std::exception& e) {
    result = TPipelineResult{};
    result.Error = e.what();
  }
  return result;
}

}  // namespace plumvex
