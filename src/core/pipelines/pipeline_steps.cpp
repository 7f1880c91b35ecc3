#include "core/pipelines/pipeline_steps.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "core/pipelines/colour_plan.h"
#include "core/platform/errors.h"
#include "core/platform/file_replace.h"
#include "core/platform/image_reader.h"
#include "core/platform/pixel_memory.h"

namespace plumvex {
namespace {

// Headers, metadata and codec overhead beyond the pixels themselves.
constexpr std::size_t kEncodedHeadroom = std::size_t(1) << 20;

}  // namespace

TPixelGraphic& WorkGraphic(TPGImage& work) {
  if (!work.PixelGraphic()) work.SetPixelGraphic(std::make_unique<TPixelGraphic>());
  return *work.PixelGraphic();
}

void ReleaseWorkGraphic(TPGImage& work, const TPipelineTarget& target) {
  if (target.KeepWorkImage) return;
  work.SetPixelGraphic(nullptr);
  // Kept idle for reuse, its block would stay resident beside the encoded
  // file, which grows next; it goes back to the system instead.
  ReleaseIdleMemory();
}

void WriteEncodedFile(const std::filesystem::path& file, const TBitmap& picture,
                      const TIOParamsVals& params, TStreamWriter writer,
                      const TPercentProgress& percent, const std::function<bool()>& stopping) {
  TIOProgressContext context;
  context.OnProgress = percent;
  if (stopping) {
    // The writers look at Aborting after each report.
    context.OnProgress = [&context, &percent, &stopping](int done) {
      if (percent) percent(done);
      if (stopping()) context.Aborting = true;
    };
  }
  std::vector<std::uint8_t> bytes;
  // Address space for a file as large as the raw pixels, which the codecs
  // seldom exceed: pages are only taken as the encoder writes, and the vector
  // is never moved on the way (a doubling at 40 MB needs 120 MB at once).
  bytes.reserve(picture.ImageSize() + kEncodedHeadroom);
  try {
    if (!writer(bytes, picture, params, context))
      throw EInvalidGraphic("the writer stopped before the end");
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(file.string() + ": " + e.what());
  }
  WriteFileReplacing(file, bytes);
}

void ReadBackInto(TPipelineResult& result, const std::filesystem::path& file,
                  const TPercentProgress& percent) {
  TIOParamsVals params;
  TReadOptions options;
  options.OnProgress = percent;
  TBitmap readBack = ReadImageFile(file, params, options);
  TakeIntoSrgb(readBack, params);
  result.Width = readBack.Width();
  result.Height = readBack.Height();
  result.ReadBack = std::move(readBack);
}

void FinishRun(TPipelineResult& result, const TPipelineTarget& target, const TBitmap& written,
               const TPercentProgress& percent) {
  FinishRun(result, target, written.Width(), written.Height(), percent);
}

void FinishRun(TPipelineResult& result, const TPipelineTarget& target, int writtenWidth,
               int writtenHeight, const TPercentProgress& percent) {
  if (target.ReadBack) {
    ReadBackInto(result, target.File, percent);
  } else {
    result.Width = writtenWidth;
    result.Height = writtenHeight;
  }
  result.FileSize = std::filesystem::file_size(target.File);
  result.Created = true;
}

void FinishLosslessRun(TPipelineResult& result, const TPipelineTarget& target,
                       const TBitmap& picture, const TPercentProgress& percent) {
  TReadOptions options;
  options.OnProgress = percent;
  if (!target.ReadBack || !FileDecodesTo(target.File, picture, options)) {
    FinishRun(result, target, picture, percent);
    return;
  }
  // Checked as it was read: the picture stands for the file read back.
  TPipelineTarget checked = target;
  checked.ReadBack = false;
  FinishRun(result, checked, picture, percent);
  result.ReadBackIsPicture = true;
}

TPipelineResult RunDirectEncode(const TBitmap& picture, const TCompressionSettings& settings,
                                const TPipelineTarget& target, const TPipelineProgress& progress,
                                TStreamWriter writer, TApplySettings applySettings) {
  TPipelineResult result;
  GuardedRun(result, [&] {
    progress.StageDone();
    TIOParamsVals params = target.WriterParams ? *target.WriterParams : TIOParamsVals{};
    if (target.EncoderThreads > 0) params.EncoderThreads = target.EncoderThreads;
    applySettings(settings, params);
    WriteEncodedFile(target.File, picture, params, writer, progress.Percent(1, 2),
                     [&progress] { return progress.Stopping(); });
    progress.StageDone();
    FinishRun(result, target, picture, progress.Percent(2, 2));
  });
  return result;
}

}  // namespace plumvex
