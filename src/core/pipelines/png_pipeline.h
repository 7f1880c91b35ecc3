#pragma once
// The PNG pipeline: lossless mode writes the picture as it is (through the
// work pixel graphic); reduced mode first maps it to 2..256 colours
// (optionally dithered) there. The file is an 8-bit RGB PNG with Paeth rows at
// zlib level 7 (in lossless mode RGBA for a picture with an alpha plane when
// Keep_alpha is set); the window reads it back. With PNG_smallest, a lossless
// file's image data is deflated again by Zopfli (writers/png_zopfli.h): the
// same pixels in a smaller file, written at some hundred times the time
// (Zopfli cannot be stopped halfway).
//
// Progress, as stages of 4: colour mapping 1 (nothing in lossless mode),
// bitmap hand-over 2, PNG writing 3, reading back 4. Batch stages: source
// loaded | colours reduced (or taken as they are) | file written.
#include "core/pipelines/pipeline.h"

namespace plumvex {

// The PNG writer fields every PNG result is written with: Paeth row filter,
// zlib level 7.
void ApplyPngSettings(TIOParamsVals& params);

// Gives `params` the ICC profile of the target's writer record (none without
// one), and nothing else of it.
void CarryProfile(const TPipelineTarget& target, TIOParamsVals& params);

// The pipeline (TPipeline): Losless_PNG, PNG_smallest, PNG_colors and PNG_differing. `work`
// keeps the picture that was written (full colour in lossless mode). The PNG
// writer starts from a fresh record: no source's resolution reaches the file,
// only the ICC profile of the target's record (CarryProfile).
TPipelineResult RunPngPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                               TPGImage& work, const TPipelineTarget& target,
                               const TPipelineProgress& progress = {});

}  // namespace plumvex
