#pragma once
// The TIF pipeline: in black-and-white mode the picture is first converted to
// 1 bit, never dithered; otherwise it is stored as true colour. The
// resolution and the compression come from the TIF settings; the window reads
// the file back.
//
// Progress: fixed marks 25, 50, 75 and 100 as stage 1 of 1; between the first
// two, the black-and-white conversion draws as stage 2 of 4. The reading back
// is not reported. Batch stages: source loaded | picture drawn | file written.
#include "core/pipelines/pipeline.h"
#include "core/writers/tiff_graphic.h"

namespace plumvex {

// The writer's compression for a TIF_compression choice (1..5: none,
// PackBits, CCITT G3 1-D, CCITT G3 2-D, CCITT G4). Throws std::out_of_range
// for any other number.
TTiffCompression TiffCompressionOf(int choice);

// The pipeline (TPipeline): TIF_bw, TIF_compression, TIF_xdpi and TIF_ydpi.
// `work` keeps what was drawn (the 1-bit conversion, or the full-colour
// picture). A CCITT scheme for a colour picture fails the run. target.Clock
// stamps the DateTime tag; the ICC profile of target.WriterParams, if any,
// goes into the ICC profile tag.
TPipelineResult RunTifPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                               TPGImage& work, const TPipelineTarget& target,
                               const TPipelineProgress& progress = {});

}  // namespace plumvex
