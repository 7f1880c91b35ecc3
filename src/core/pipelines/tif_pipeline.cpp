#include "core/pipelines/tif_pipeline.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/pipelines/pipeline_steps.h"
#include "core/pipelines/reduce_colours.h"
#include "core/platform/file_replace.h"
#include "core/platform/picture_metadata.h"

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
    // Black and white only reads the picture (a view of its pixels). True
    // colour hands a copy on to the work image, which keeps what was drawn,
    // unless the target lets the work image go: then the view serves too.
    std::unique_ptr<const TPixelGraphic> view;
    std::unique_ptr<TPixelGraphic> copy;
    if (settings.TIF_bw || !target.KeepWorkImage) {
      view = TPixelGraphic::ViewOf(picture);
    } else {
      copy = std::make_unique<TPixelGraphic>();
      copy->LoadFromBitmap(picture);
    }
    const TPixelGraphic& source = view ? *view : *copy;
    const TDrawRect drawRect{0, 0, source.Width(), source.Height()};
    {
      TTiffGraphic tiff;
      tiff.SetClock(target.Clock);
      if (target.WriterParams) tiff.SetIccProfile(IccProfileOf(*target.WriterParams));
      progress.Mark(1, 1, 25);
      progress.StageDone();

      const TPixelGraphic* drawn = nullptr;
      if (settings.TIF_bw) {
        TPixelGraphic& w = WorkGraphic(work);
        // Fax-style output: never dithered, whatever else is set. The
        // conversion draws in the second quarter of the bar.
        ReduceColours(source, w, 0, false, progress.Reduction(2, 4));
        view.reset();
        tiff.NewImage(w.Width(), w.Height(), ifBlackWhite, nullptr, settings.TIF_xdpi,
                      settings.TIF_ydpi);
        drawn = &w;
      } else {
        if (copy) work.SetPixelGraphic(std::move(copy));
        drawn = view ? view.get() : work.PixelGraphic();
        tiff.NewImage(drawn->Width(), drawn->Height(), ifTrueColor, nullptr, settings.TIF_xdpi,
                      settings.TIF_ydpi);
      }
      progress.Mark(1, 1, 50);
      drawn->Draw(tiff.Canvas(), drawRect);
      progress.Mark(1, 1, 75);
      progress.StageDone();
      view.reset();
      ReleaseWorkGraphic(work, target);

      tiff.SetCompression(TiffCompressionOf(settings.TIF_compression));
      WriteFileReplacing(target.File, tiff.WriteTiffStream());
      progress.Mark(1, 1, 100);
      progress.StageDone();
    }
    // The drawn picture is gone before the file is read back.
    FinishRun(result, target, picture);  // the reading back is not reported
  });
  return result;
}

}  // namespace plumvex
