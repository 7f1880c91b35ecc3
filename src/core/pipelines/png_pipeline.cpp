#include "core/pipelines/png_pipeline.h"

#include <exception>
#include <memory>

#include "core/pipelines/read_back.h"
#include "core/pipelines/reduce_colours.h"
#include "core/pipelines/reduce_progress.h"
#include "core/platform/errors.h"
#include "core/platform/image_io.h"

namespace plumvex {
namespace {

// The writer settings of every PNG result.
constexpr int kPngFilterPaeth = 2;
constexpr int kPngDeflateLevel = 7;

// Writes through the I/O component, as every PNG of the program is written:
// it encodes in memory and replaces the file only once the encoding is done.
void WritePngFile(const std::filesystem::path& target, TBitmap& bitmap,
                  const TStageProgress& progress) {
  TImageEnIO io;
  io.AttachBitmap(&bitmap);
  if (progress) io.OnProgress = [&progress](int percent) { progress(3, 4, percent); };
  ApplyPngSettings(io.Params);
  const bool written = io.SaveToFile(target);
  io.DetachBitmap();
  if (!written) throw EFileError("PNG not written: " + target.string());
}

}  // namespace

void ApplyPngSettings(TIOParamsVals& params) {
  params.PngFilter = kPngFilterPaeth;
  params.PngCompression = kPngDeflateLevel;
}

TPipelineResult ApplyPng(const TBitmap& picture, const TCompressionSettings& settings,
                         TPGImage& work, const std::filesystem::path& target,
                         const TStageProgress& progress) {
  TPipelineResult result;
  int reduceStage = 1;
  const TPGProgressEvent onProgress = ReduceProgressHandler(progress, reduceStage);
  try {
    if (!work.PixelGraphic()) work.SetPixelGraphic(std::make_unique<TPixelGraphic>());
    TPixelGraphic& w = *work.PixelGraphic();
    if (settings.Losless_PNG) {
      w.LoadFromBitmap(picture);
    } else {
      TPixelGraphic source;
      source.LoadFromBitmap(picture);
      ReduceColours(source, w, settings.PNG_colors, settings.PNG_differing, onProgress);
    }

    TBitmap handOver;
    work.OnPixelGraphicProgress = onProgress;
    reduceStage = 2;
    w.SaveToBitmap(handOver);
    work.OnPixelGraphicProgress = nullptr;

    WritePngFile(target, handOver, progress);

    CompleteFromFile(result, target, progress, 4, 4);
  } catch (const std::exception& e) {
    work.OnPixelGraphicProgress = nullptr;
    result = TPipelineResult{};
    result.Error = e.what();
  }
  return result;
}

}  // namespace plumvex
