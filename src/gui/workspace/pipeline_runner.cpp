#include "gui/workspace/pipeline_runner.h"

#include <exception>

#include "core/colour/pixel_graphic.h"
#include "core/pipelines/gif_pipeline.h"
#include "core/pipelines/jpeg_pipeline.h"
#include "core/pipelines/png_pipeline.h"
#include "core/pipelines/tif_pipeline.h"

namespace plumvex::gui {

// PGImage1: the holder of the work pixel graphic that the GIF, PNG and TIF
// pipelines reduce colours into; its content stays from one run to the next.
struct TWorkspaceEngines::TState {
  TPGImage PGImage1;
};

TWorkspaceEngines::TWorkspaceEngines() : state_(std::make_unique<TState>()) {}
TWorkspaceEngines::~TWorkspaceEngines() = default;

TPipelineResult TWorkspaceEngines::Run(TResultSlot slot, TBitmap& picture,
                                       const TCompressionSettings& settings,
                                       const std::filesystem::path& tempFile,
                                       const TStageProgress& progress) {
  TPipelineResult result;
  lastTransparentColor_.reset();
  // The pipelines catch their own errors; this guard is for what lies outside
  // their guarded steps (for example memory running out for the source copy).
  try {
    switch (slot) {
      case rsJpg:
        result = RunJpegPipeline(picture, settings, tempFile, progress);
        break;
      case rsGif: {
        TPixelGraphic* work = state_->PGImage1.PixelGraphic();
        if (!work) {
          state_->PGImage1.SetPixelGraphic(std::make_unique<TPixelGraphic>());
          work = state_->PGImage1.PixelGraphic();
        }
        TGifPipelineResult gif = RunGifPipeline(picture, settings, *work, tempFile, progress);
        lastTransparentColor_ = gif.TransparentColor;
        result = std::move(gif);
        break;
      }
      case rsPng:
        result = ApplyPng(picture, settings, state_->PGImage1, tempFile, progress);
        break;
      case rsTif:
        result = ApplyTif(picture, settings, state_->PGImage1, tempFile, progress);
        break;
    }
  } catch (const std::exception& e) {
    result = TPipelineResult();
    result.Error = e.what();
  } catch (...) {
    result = TPipelineResult();
    result.Error = "unknown error";
  }
  return result;
}

}  // namespace plumvex::gui
