#include "core/pipelines/png_pipeline.h"

#include "core/pipelines/pipeline_steps.h"
#include "core/pipelines/reduce_colours.h"
#include "core/platform/picture_metadata.h"
#include "core/writers/png_writer.h"

namespace plumvex {
namespace {

constexpr int kPngFilterPaeth = 2;
constexpr int kPngDeflateLevel = 7;
constexpr int kStages = 4;

}  // namespace

void ApplyPngSettings(TIOParamsVals& params) {
  params.PngFilter = kPngFilterPaeth;
  params.PngCompression = kPngDeflateLevel;
}

void CarryProfile(const TPipelineTarget& target, TIOParamsVals& params) {
  if (!target.WriterParams) return;
  TPictureMetadata profile;
  profile.Icc = IccProfileOf(*target.WriterParams);
  params.JpegMarkers = MarkersFromMetadata(profile);
}

TPipelineResult RunPngPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                               TPGImage& work, const TPipelineTarget& target,
                               const TPipelineProgress& progress) {
  TPipelineResult result;
  GuardedRun(result, [&] {
    TPixelGraphic& w = WorkGraphic(work);
    TIOParamsVals params;
    ApplyPngSettings(params);
    CarryProfile(target, params);
    if (settings.Losless_PNG && picture.BitsPerPixel() == 24) {
      // The work image would hand back the very same pixels: the picture is
      // written as it is, and only then copied into the work image, which
      // keeps what was written. The copy and the encoded file never need
      // memory at the same time.
      progress.StageDone();
      progress.StageDone();
      WriteEncodedFile(target.File, picture, params, WritePngStream, progress.Percent(3, kStages),
                       [&progress] { return progress.Stopping(); });
      if (target.KeepWorkImage) w.LoadFromBitmap(picture);
      progress.StageDone();
      FinishLosslessRun(result, target, picture, progress.Percent(4, kStages));
      return;
    }
    if (settings.Losless_PNG) {
      progress.StageDone();
      w.LoadFromBitmap(picture);
    } else {
      const auto source = TPixelGraphic::ViewOf(picture);  // only read
      progress.StageDone();
      ReduceColours(*source, w, settings.PNG_colors, settings.PNG_differing,
                    progress.Reduction(1, kStages));
    }
    progress.StageDone();

    int width = 0, height = 0;
    {
      TBitmap handOver;
      {
        TProgressAttachment attachment(w);
        attachment.Attach(progress.Reduction(2, kStages));
        w.SaveToBitmap(handOver);
      }
      ReleaseWorkGraphic(work, target);
      width = handOver.Width();
      height = handOver.Height();
      WriteEncodedFile(target.File, handOver, params, WritePngStream, progress.Percent(3, kStages),
                       [&progress] { return progress.Stopping(); });
      progress.StageDone();
    }
    // The hand-over bitmap is gone before the file is read back.
    FinishRun(result, target, width, height, progress.Percent(4, kStages));
  });
  return result;
}

}  // namespace plumvex
