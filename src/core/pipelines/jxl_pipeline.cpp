#include "core/pipelines/jxl_pipeline.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "core/pipelines/colour_plan.h"
#include "core/pipelines/pipeline_steps.h"
#include "core/platform/errors.h"
#include "core/platform/file_replace.h"
#include "core/platform/readers/jxl_reader.h"
#include "core/platform/regular_file.h"
#include "core/writers/jxl_jpeg_recompression.h"
#include "core/writers/jxl_writer.h"

namespace plumvex {
namespace {

// A JPEG source larger than this is encoded from its pixels.
constexpr std::size_t kMaxJpegBytes = std::size_t(1) << 30;

TJxlEncoding EncodingOf(const TJxlSettings& jxl) { return {jxl.Quality, jxl.Effort, jxl.Lossless}; }

// The JPEG XL file of the JPEG `jpegFile`, or why there is none.
TJpegRecompression Recompress(const std::filesystem::path& jpegFile, const TJxlSettings& jxl,
                              const TCompressionSettings& settings, int threads) {
  std::optional<std::string> bytes;
  try {
    bytes = ReadRegularFile(jpegFile, kMaxJpegBytes);
  } catch (const EFileError& e) {
    return {{}, e.what()};
  }
  if (!bytes) return {{}, "the JPEG file is gone"};
  const std::span<const std::uint8_t> jpeg(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                           bytes->size());
  return RecompressJpeg(jpeg, jxl.Effort, threads, settings.Keep_metadata);
}

// Encodes the picture's pixels into the target's file.
void WritePixels(const TBitmap& picture, const TCompressionSettings& settings, const TJxlSettings& jxl,
                 const TPipelineTarget& target, const TPipelineProgress& progress) {
  TIOParamsVals params = target.WriterParams ? *target.WriterParams : TIOParamsVals{};
  if (target.EncoderThreads > 0) params.EncoderThreads = target.EncoderThreads;
  params.KeepMetadata = settings.Keep_metadata;
  params.KeepAlpha = settings.Keep_alpha;
  TIOProgressContext context;
  context.OnProgress = progress.Percent(1, 2);
  if (progress.Stopping()) context.Aborting = true;
  std::vector<std::uint8_t> bytes;
  try {
    if (!WriteJxlStream(bytes, picture, params, EncodingOf(jxl), context))
      throw EInvalidGraphic("the writer stopped before the end");
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(target.File.string() + ": " + e.what());
  }
  WriteFileReplacing(target.File, bytes);
}

// The end of a run: the file read back (into sRGB) when the target asks for
// it, else the size of the picture written; then the file's size.
void FinishJxlRun(TPipelineResult& result, const TPipelineTarget& target, const TBitmap& written,
                  const TPercentProgress& percent) {
  if (target.ReadBack) {
    TIOParamsVals params;
    TReadOptions options;
    options.OnProgress = percent;
    TBitmap readBack = ReadJxlFile(target.File, params, options);
    TakeIntoSrgb(readBack, params);
    result.Width = readBack.Width();
    result.Height = readBack.Height();
    result.ReadBack = std::move(readBack);
  } else {
    result.Width = written.Width();
    result.Height = written.Height();
  }
  result.FileSize = std::filesystem::file_size(target.File);
  result.Created = true;
}

}  // namespace

TJxlRunResult RunJxlPipelineWith(const TBitmap& picture, const TCompressionSettings& settings,
                                 const TJxlSettings& jxl, const std::filesystem::path& unEditedJpeg,
                                 const TPipelineTarget& target, const TPipelineProgress& progress) {
  TJxlRunResult run;
  GuardedRun(run.Result, [&] {
    progress.StageDone();
    bool recompressed = false;
    if (jxl.LosslessJpeg && !unEditedJpeg.empty()) {
      TJpegRecompression file = Recompress(unEditedJpeg, jxl, settings, target.EncoderThreads);
      if (file.Done()) {
        WriteFileReplacing(target.File, file.File);
        recompressed = true;
        progress.Mark(1, 2, 100);
      } else {
        run.RecompressionRefused = file.Refusal;
      }
    }
    if (!recompressed) WritePixels(picture, settings, jxl, target, progress);
    progress.StageDone();
    FinishJxlRun(run.Result, target, picture, progress.Percent(2, 2));
    run.JpegRecompressed = recompressed;
  });
  return run;
}

TPipelineResult RunJxlPipeline(const TBitmap& picture, const TCompressionSettings& settings, TPGImage&,
                               const TPipelineTarget& target, const TPipelineProgress& progress) {
  return RunJxlPipelineWith(picture, settings, TJxlSettings{}, {}, target, progress).Result;
}

}  // namespace plumvex
