#include "core/pipelines/png_pipeline.h"

#include <array>
#include <exception>
#include <memory>
#include <stdexcept>

#include "core/pipelines/read_back.h"
#include "core/pipelines/reduce_progress.h"
#include "core/platform/errors.h"
#include "core/platform/image_io.h"

namespace plumvex {
namespace {

// Pixel format of the work image for each colour index (2, 4, ..., 256
// colours): the smallest store that holds the palette.
constexpr std::array<TBitCount, 8> kReducedFormat{bc1Bit, bc4Bit, bc4Bit, bc4Bit,
                                                  bc8Bit, bc8Bit, bc8Bit, bc8Bit};

// The writer settings of every PNG result.
constexpr int kPngFilterPaeth = 2;
constexpr int kPngDeflateLevel = 7;

// Fills `work` with `picture` reduced to the colour count of `colorIndex`.
// Two colours use the fixed black-and-white palette; more get an optimised one.
void ReduceColours(const TBitmap& picture, int colorIndex, bool dither, TPixelGraphic& work,
                   TPGImage& holder, const TPGProgressEvent& onProgress) {
  if (colorIndex < 0 || colorIndex >= int(kReducedFormat.size()))
    throw std::out_of_range("PNG colour index out of range");
  TPixelGraphic source;
  source.LoadFromBitmap(picture);
  const TBitCount format = kReducedFormat[std::size_t(colorIndex)];
  if (format == bc1Bit) {
    holder.OnPixelGraphicProgress = onProgress;
    work.SetSizeAndFormat(source.Width(), source.Height(), bc1Bit);
    work.SetPaletteIdent(pBlackWhite);
  } else {
    work.SetSizeAndFormat(source.Width(), source.Height(), format);
    work.CreateOptimizedPalette(source, ColorCountOfIndex(colorIndex), false);
    holder.OnPixelGraphicProgress = onProgress;
  }
  work.SetDither(dither);
  work.ConvertFrom(source);
}

// Writes through the I/O component, as every PNG of the program is written:
// it encodes in memory and replaces the file only once the encoding is done.
void WritePngFile(const std::filesystem::path& target, TBitmap& bitmap,
                  const TStageProgress& progress) {
  TImageEnIO io;
  io.AttachBitmap(&bitmap);
  if (progress) io.OnProgress = [&progress](int percent) { progress(3, 4, percent); };
  io.Params.PngFilter = kPngFilterPaeth;
  io.Params.PngCompression = kPngDeflateLevel;
  const bool written = io.SaveToFile(target);
  io.DetachBitmap();
  if (!written) throw EFileError("PNG not written: " + target.string());
}

}  // namespace

TPipelineResult ApplyPng(const TBitmap& picture, const TCompressionSettings& settings,
                         TPGImage& work, const std::filesystem::path& target,
                         const TStageProgress& progress) {
  TPipelineResult result;
  int reduceStage = 1;
  const TPGProgressEvent onProgress = ReduceProgressHandler(progress, reduceStage);
  try {
    if (!work.PixelGraphic()) work.SetPixelGraphic(std::make_unique<TPixelGraphic>());
    TPixelGraphic& w = *work.PixelGraphic();
    if (settings.Losless_PNG)
      w.LoadFromBitmap(picture);
    else
      ReduceColours(picture, settings.PNG_colors, settings.PNG_differing, w, work, onProgress);

    TBitmap handOver;
    work.OnPixelGraphicProgress = onProgress;
    reduceStage = 2;
    w.SaveToBitmap(handOver);
    work.OnPixelGraphicProgress = nullptr;

    WritePngFile(target, handOver, progress);

    ReadBackInto(result, target, progress, 4, 4);
    result.FileSize = std::filesystem::file_size(target);
    result.Created = true;
  } catch (const std::exception& e) {
    work.OnPixelGraphicProgress = nullptr;
    result = TPipelineResult{};
    result.Error = e.what();
  }
  return result;
}

}  // namespace plumvex
