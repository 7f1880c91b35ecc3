#include "core/pipelines/tif_pipeline.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/pipelines/pipeline_steps.h"
#include "core/pipelines/reduce_colours.h"
#include "core/platform/file_replace.h"

namespace plumvex {

TTiffCompression TiffCompressionOf(int choice) {
  constexpr std::array<TTiffCompression, 5> kCodes{tfcNone, tfcPackbits, tfcCcittG3_1D,
                                                   tfcCcittG3_2D, tfcCcittG4};
  if (choice < tcNone || choice > tcCcittG4)
    throw std::out_of_range("TIF compression choice " + std::to_string(choice) +
                            " is outside 1..5");
  return kCodes[std::size_t(choice - tcNone)];
}

TPipelineResult RunTifPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                               TPGImage& work, const TPipelineTarget& target,
                               const TPipelineProgress& progress) {
  TPipelineResult result;
  GuardedRun(result, [&] {
    // Black and white only reads the picture (a view of its pixels); true
    // colour hands a copy on to the work image, which keeps what was drawn.
    std::unique_ptr<const TPixelGraphic> view;
    std::unique_ptr<TPixelGraphic> copy;
    if (settings.TIF_bw) {
      view = TPixelGraphic::ViewOf(picture);
    } else {
      copy = std::make_unique<TPixelGraphic>();
      copy->LoadFromBitmap(picture);
    }
    const TPixelGraphic& source = view ? *view : *copy;
    TTiffGraphic tiff;
    tiff.SetClock(target.Clock);
    const TDrawRect drawRect{0, 0, source.Width(), source.Height()};
    progress.Mark(1, 1, 25);
    progress.StageDone();

    TPixelGraphic* w = nullptr;
    if (settings.TIF_bw) {
      w = &WorkGraphic(work);
      // Fax-style output: never dithered, whatever else is set. The
      // conversion draws in the second quarter of the bar.
      ReduceColours(source, *w, 0, false, progress.Reduction(2, 4));
      view.reset();
      tiff.NewImage(w->Width(), w->Height(), ifBlackWhite, nullptr, settings.TIF_xdpi,
                    settings.TIF_ydpi);
    } else {
      work.SetPixelGraphic(std::move(copy));
      w = work.PixelGraphic();
      tiff.NewImage(w->Width(), w->Height(), ifTrueColor, nullptr, settings.TIF_xdpi,
                    settings.TIF_ydpi);
    }
    progress.Mark(1, 1, 50);
    w->Draw(tiff.Canvas(), drawRect);
    progress.Mark(1, 1, 75);
    progress.StageDone();

    tiff.SetCompression(TiffCompressionOf(settings.TIF_compression));
    WriteFileReplacing(target.File, tiff.WriteTiffStream());
    progress.Mark(1, 1, 100);
    progress.StageDone();

    FinishRun(result, target, picture);  // the reading back is not reported
  });
  return result;
}

}  // namespace plumvex
