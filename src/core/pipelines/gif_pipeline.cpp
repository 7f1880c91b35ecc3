#include "core/pipelines/gif_pipeline.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/pipelines/pipeline_steps.h"
#include "core/pipelines/reduce_colours.h"
#include "core/platform/errors.h"
#include "core/platform/file_replace.h"
#include "core/writers/gif_writer.h"

namespace plumvex {
namespace {

constexpr int kStages = 4;
constexpr int kMappingStage = 1;
constexpr int kHandOverStage = 2;
constexpr int kWritingStage = 3;
constexpr int kReadingStage = 4;
constexpr std::uint8_t kGifTrailer = 0x3B;

}  // namespace

TColor BottomLeftColor(const TBitmap& bitmap) {
  if (bitmap.Empty()) throw EInvalidGraphic("An empty picture has no bottom-left pixel");
  return bitmap.PixelColor(0, bitmap.Height() - 1);
}

std::size_t GifCommentStart(std::span<const std::uint8_t> buffer) {
  const std::size_t size = buffer.size();
  std::size_t start = size;
  if (size == 0) return start;
  std::size_t i = size;
  do {
    --i;
    if (buffer[i] == 0xFE && i != 0) {
      --i;  // this byte is compared with 0x21 only
      if (buffer[i] == 0x21) {
        start = i;
        break;
      }
    }
  } while (i > 0);
  return start;
}

void CutGifComment(std::vector<std::uint8_t>& bytes) {
  bytes.resize(GifCommentStart(bytes));
  bytes.push_back(kGifTrailer);
}

TPipelineResult RunGifPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                               TPGImage& work, const TPipelineTarget& target,
                               const TPipelineProgress& progress) {
  TPipelineResult result;
  GuardedRun(result, [&] {
    TPixelGraphic& w = WorkGraphic(work);
    {
      // The reduction only reads its source: a view of the picture's pixels
      // rather than a copy of them.
      const auto source = TPixelGraphic::ViewOf(picture);
      progress.StageDone();
      ReduceColours(*source, w, settings.GIF_colors, settings.GIF_differing,
                    progress.Reduction(kMappingStage, kStages));
    }
    progress.StageDone();

    int width = 0, height = 0;
    {
      TBitmap bitmap;
      {
        TProgressAttachment attachment(w);
        attachment.Attach(progress.Reduction(kHandOverStage, kStages));
        w.SaveToBitmap(bitmap);
      }
      ReleaseWorkGraphic(work, target);
      width = bitmap.Width();
      height = bitmap.Height();
      const TColor transparentColor = BottomLeftColor(bitmap);
      result.TransparentColor = transparentColor;
      std::vector<std::uint8_t> bytes;
      // The palette picture is written as it is: no 24-bit copy of it is needed.
      if (!EncodeGifKeeping(bytes, bitmap, settings.Interlaced_GIF, settings.Transparent_GIF,
                            transparentColor, progress.Percent(kWritingStage, kStages)))
        throw EInvalidGraphic("The reduced picture of " + target.File.string() +
                              " holds more than 256 colours");
      // The credit comment is cut before the file is written, so the file
      // holds the stripped result from the start.
      CutGifComment(bytes);
      WriteFileReplacing(target.File, bytes);
      progress.StageDone();
    }
    // The bitmap and the encoded bytes are gone before the file is read back.
    FinishRun(result, target, width, height, progress.Percent(kReadingStage, kStages));
  });
  return result;
}

}  // namespace plumvex
