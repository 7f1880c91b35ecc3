#include "core/pipelines/jxl_pipeline.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/pipelines/pipeline_steps.h"
#include "core/platform/errors.h"
#include "core/platform/file_replace.h"
#include "core/platform/regular_file.h"
#include "core/writers/jxl_jpeg_recompression.h"
#include "core/writers/jxl_writer.h"

namespace plumvex {
namespace {

// A JPEG source larger than this is encoded from its pixels.
constexpr std::size_t kMaxJpegBytes = std::size_t(1) << 30;

// The JPEG XL file of the JPEG `jpegFile`, or why there is none.
TJpegRecompression Recompress(const std::filesystem::path& jpegFile, const TCompressionSettings& settings,
                              int threads) {
  std::optional<std::string> bytes;
  try {
    bytes = ReadRegularFile(jpegFile, kMaxJpegBytes);
  } catch (const EFileError& e) {
    return {{}, e.what()};
  }
  if (!bytes) return {{}, "the JPEG file is gone"};
  const std::span<const std::uint8_t> jpeg(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                           bytes->size());
  return RecompressJpeg(jpeg, settings.JXL_effort, threads, settings.Keep_metadata);
}

}  // namespace

void ApplyJxlSettings(const TCompressionSettings& settings, TIOParamsVals& params) {
  params.JxlQuality = settings.JXL_quality;
  params.JxlEffort = settings.JXL_effort;
  params.JxlLossless = settings.JXL_lossless;
  params.KeepMetadata = settings.Keep_metadata;
  params.KeepAlpha = settings.Keep_alpha;
}

TPipelineResult RunJxlPipeline(const TBitmap& picture, const TCompressionSettings& settings, TPGImage&,
                               const TPipelineTarget& target, const TPipelineProgress& progress) {
  std::string refused;
  if (settings.JXL_lossless_JPEG && !target.UneditedJpeg.empty()) {
    TPipelineResult result;
    bool recompressed = false;
    GuardedRun(result, [&] {
      progress.StageDone();
      const TJpegRecompression file = Recompress(target.UneditedJpeg, settings, target.EncoderThreads);
      if (!file.Done()) {
        refused = file.Refusal;
        return;
      }
      WriteFileReplacing(target.File, file.File);
      recompressed = true;
      progress.Mark(1, 2, 100);
      progress.StageDone();
      FinishRun(result, target, picture, progress.Percent(2, 2));
      result.JpegRecompressed = true;
    });
    if (recompressed || !result.Error.empty()) return result;
  }
  // The pixels: no JPEG source, the setting off, or libjxl refused the JPEG.
  // The batch gauge's first stage was already counted when a JPEG was tried.
  const bool firstStageCounted = !refused.empty();
  TPipelineResult result;
  GuardedRun(result, [&] {
    if (!firstStageCounted) progress.StageDone();
    TIOParamsVals params = target.WriterParams ? *target.WriterParams : TIOParamsVals{};
    if (target.EncoderThreads > 0) params.EncoderThreads = target.EncoderThreads;
    ApplyJxlSettings(settings, params);
    WriteEncodedFile(target.File, picture, params, &WriteJxlStream, progress.Percent(1, 2),
                     [&progress] { return progress.Stopping(); });
    progress.StageDone();
    FinishRun(result, target, picture, progress.Percent(2, 2));
  });
  result.RecompressionRefused = refused;
  return result;
}

}  // namespace plumvex
