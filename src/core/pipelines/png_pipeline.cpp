#include "core/pipelines/png_pipeline.h"

#include "core/pipelines/pipeline_steps.h"
#include "core/pipelines/reduce_colours.h"
#include "core/platform/picture_metadata.h"
#include "core/writers/png_writer.h"
#include "core/writers/png_zopfli.h"

namespace plumvex {
namespace {

constexpr int kPngFilterPaeth = 2;
constexpr int kPngDeflateLevel = 7;
constexpr int kStages = 4;

// The lossless PNG as usual, its image data then deflated again by Zopfli.
bool WriteSmallestPngStream(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                            const TIOParamsVals& params, TIOProgressContext& context) {
  const std::size_t start = stream.size();
  if (!WritePngStream(stream, bitmap, params, context)) return false;
  std::vector<std::uint8_t> smallest =
      RecompressPngWithZopfli(std::span<const std::uint8_t>(stream).subspan(start));
  stream.resize(start);
  stream.insert(stream.end(), smallest.begin(), smallest.end());
  return true;
}

// The writer of the file: Zopfli only for a lossless PNG asked to be smallest.
TStreamWriter PngWriterFor(const TCompressionSettings& settings) {
  if (settings.Losless_PNG && settings.PNG_smallest) return WriteSmallestPngStream;
  return WritePngStream;
}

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
    // Only the lossless file can hold transparency: the reduced picture is
    // the colour reduction's, composited over the background.
    params.KeepAlpha = settings.Keep_alpha;
    if (settings.Losless_PNG && picture.BitsPerPixel() == 24) {
      // The work image would hand back the very same pixels: the picture is
      // written as it is, and only then copied into the work image, which
      // keeps what was written. The copy and the encoded file never need
      // memory at the same time.
      progress.StageDone();
      progress.StageDone();
      WriteEncodedFile(target.File, picture, params, PngWriterFor(settings), progress.Percent(3, kStages),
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
      WriteEncodedFile(target.File, handOver, params, PngWriterFor(settings), progress.Percent(3, kStages),
                       [&progress] { return progress.Stopping(); });
      progress.StageDone();
    }
    // The hand-over bitmap is gone before the file is read back.
    FinishRun(result, target, width, height, progress.Percent(4, kStages));
  });
  return result;
}

}  // namespace plumvex
