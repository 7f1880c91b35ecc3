#include "core/pipelines/tif_pipeline.h"

#include <array>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/pipelines/read_back.h"
#include "core/pipelines/reduce_colours.h"
#include "core/pipelines/reduce_progress.h"

namespace plumvex {

TTiffCompression TiffCompressionOf(int choice) {
  constexpr std::array<TTiffCompression, 5> kCodes{tfcNone, tfcPackbits, tfcCcittG3_1D,
                                                   tfcCcittG3_2D, tfcCcittG4};
  if (choice < tcNone || choice > tcCcittG4)
    throw std::out_of_range("TIF compression choice " + std::to_string(choice) +
                            " is outside 1..5");
  return kCodes[std::size_t(choice - tcNone)];
}

namespace {

// The stage-1-of-1 marks of the run.
void Mark(const TStageProgress& progress, int percent) {
  if (progress) progress(1, 1, percent);
}

}  // namespace

TPipelineResult ApplyTif(const TBitmap& picture, const TCompressionSettings& settings,
                         TPGImage& work, const std::filesystem::path& target,
                         const TStageProgress& progress, const TLocalClock& clock) {
  TPipelineResult result;
  // Colour-reduction events here draw in the second quarter (stage 2 of 4).
  const int reduceStage = 3;
  try {
    auto source = std::make_unique<TPixelGraphic>();
    source->LoadFromBitmap(picture);
    TTiffGraphic tiff;
    tiff.SetClock(clock);
    const TDrawRect drawRect{0, 0, source->Width(), source->Height()};
    Mark(progress, 25);

    TPixelGraphic* w = nullptr;
    if (settings.TIF_bw) {
      if (!work.PixelGraphic()) work.SetPixelGraphic(std::make_unique<TPixelGraphic>());
      w = work.PixelGraphic();
      // Fax-style output: never dithered, whatever else is set.
      ReduceColours(*source, *w, 0, false, ReduceProgressHandler(progress, reduceStage));
      source.reset();
      tiff.NewImage(w->Width(), w->Height(), ifBlackWhite, nullptr, settings.TIF_xdpi,
                    settings.TIF_ydpi);
    } else {
      work.SetPixelGraphic(std::move(source));
      w = work.PixelGraphic();
      tiff.NewImage(w->Width(), w->Height(), ifTrueColor, nullptr, settings.TIF_xdpi,
                    settings.TIF_ydpi);
    }
    Mark(progress, 50);
    w->Draw(tiff.Canvas(), drawRect);
    Mark(progress, 75);
    tiff.SetCompression(TiffCompressionOf(settings.TIF_compression));
    tiff.SaveToFile(target);
    Mark(progress, 100);

    CompleteFromFile(result, target);  // not reported on the bar
  } catch (const std::exception& e) {
    result = TPipelineResult{};
    result.Error = e.what();
  }
  return result;
}

}  // namespace plumvex
