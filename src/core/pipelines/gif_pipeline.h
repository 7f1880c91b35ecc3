#pragma once
// The GIF pipeline: reduce the picture's colours into the work pixel graphic,
// hand it over as a bitmap, take the transparent colour from its bottom-left
// pixel, encode the GIF file, cut the writer's credit comment off and write
// the file; the window then reads it back.
//
// Progress, one bar in four equal stages:
//   1 of 4  colour mapping (ConvertFrom's rows)
//   2 of 4  bitmap hand-over
//   3 of 4  GIF encoding (the writer's percent)
//   4 of 4  reading the file back
// Batch stages: source loaded | colours reduced | file written.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/pipelines/pipeline.h"

namespace plumvex {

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

// The pipeline (TPipeline): GIF_colors, GIF_differing, Interlaced_GIF and
// Transparent_GIF. `work` keeps the reduced picture afterwards; the result
// carries the transparent colour once the reduced picture exists.
TPipelineResult RunGifPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                               TPGImage& work, const TPipelineTarget& target,
                               const TPipelineProgress& progress = {});

}  // namespace plumvex
