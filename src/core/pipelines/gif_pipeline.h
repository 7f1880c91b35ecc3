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
// ReduceForGif (no progress) -> SaveToBitmap -> BottomLeftColor -> SaveGifFile
// (with whatever GIF progress handler the caller holds) -> StripGifComment.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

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

// Reduces `source` into `work` for the colour index 0..7 (2..256 colours):
//   0     -> bc1Bit, black-and-white palette (nothing computed from the picture)
//   1..3  -> bc4Bit, optimised palette of 4, 8 or 16 colours
//   4..7  -> bc8Bit, optimised palette of 32 .. 256 colours
// then `work`.Dither := dither and ConvertFrom(source). `progress` (may be
// empty) gets the mapping's row events; palette generation runs without it.
// Throws std::out_of_range for an index outside 0..7, and whatever the colour
// reduction raises. Restores `work`'s previous progress handler on every exit.
void ReduceForGif(const TPixelGraphic& source, TPixelGraphic& work, int colorIndex, bool dither,
                  const TPGProgressEvent& progress = {});

// Colour of the bottom-left pixel (column 0, last row): the transparent
// colour of a reduced picture. Throws EInvalidGraphic for an empty bitmap.
TColor BottomLeftColor(const TBitmap& bitmap);

// Where the writer's comment starts: scanning backwards from the end for a
// byte 0x21 directly before a byte 0xFE. A 0xFE not preceded by 0x21 also
// skips the byte before it (that byte is not looked at as a 0xFE again).
// Returns buffer.size() when there is no such pair.
std::size_t GifCommentStart(std::span<const std::uint8_t> buffer);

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
