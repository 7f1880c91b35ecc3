#pragma once
// The GIF pipeline without a window: reduce the picture's colours into the
// work pixel graphic, hand it over as a bitmap, take the transparent colour
// from its bottom-left pixel, write the GIF file, cut the writer's credit
// comment off again and read the file back.
//
// Progress, one bar in four equal stages (TStageProgress):
//   1 of 4  colour mapping (ConvertFrom's rows)
//   2 of 4  bitmap hand-over
//   3 of 4  GIF writing (the writer's percent)
//   4 of 4  reading the file back
//
// The pieces are public so that the batch engine runs the same steps:
// ReduceColours (reduce_colours.h, no progress) -> SaveToBitmap -> BottomLeftColor -> SaveGifFile
// (with whatever GIF progress handler the caller holds) -> StripGifComment,
// or EncodeGif -> CutGifComment in memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "core/colour/pixel_graphic.h"
#include "core/pipelines/pipeline_result.h"
#include "core/platform/bitmap.h"
#include "core/platform/progress.h"
#include "core/settings/compression_settings.h"

namespace plumvex {

// Outcome of one GIF run: the common pipeline result plus the transparent
// colour it picked (the "hidden swatch"); empty when the run failed before
// the reduced picture existed.
struct TGifPipelineResult : TPipelineResult {
  std::optional<TColor> TransparentColor;
};

// Colour of the bottom-left pixel (column 0, last row): the transparent
// colour of a reduced picture. Throws EInvalidGraphic for an empty bitmap.
TColor BottomLeftColor(const TBitmap& bitmap);

// Where the writer's comment starts: scanning backwards from the end for a
// byte 0x21 directly before a byte 0xFE. A 0xFE not preceded by 0x21 also
// skips the byte before it (that byte is not looked at as a 0xFE again).
// Returns buffer.size() when there is no such pair.
std::size_t GifCommentStart(std::span<const std::uint8_t> buffer);

// Cuts `bytes` (a whole GIF file) at the comment start (GifCommentStart) and
// appends the trailer 0x3B. Bytes without a comment keep all of them and get
// one more 0x3B.
void CutGifComment(std::vector<std::uint8_t>& bytes);

// Rewrites the GIF file at `path` as its bytes up to the comment start
// (GifCommentStart) followed by the trailer 0x3B. A file without a comment is
// written back whole with one more 0x3B. Throws EFileError when the file
// cannot be read or written.
void StripGifComment(const std::filesystem::path& path);

// One run. `settings` gives GIF_colors, GIF_differing, Interlaced_GIF and
// Transparent_GIF; `work` is the work pixel graphic, which keeps the reduced
// picture afterwards. Every error is caught: the result is then not created,
// with the reason in Error. `gifFile` is overwritten.
TGifPipelineResult RunGifPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                                  TPixelGraphic& work, const std::filesystem::path& gifFile,
                                  const TStageProgress& progress = {});

}  // namespace plumvex
