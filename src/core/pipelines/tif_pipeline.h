#pragma once
// The TIF pipeline: turns the loaded picture into the TIF result. In
// black-and-white mode the picture is first converted to 1 bit, never
// dithered; otherwise it is stored as true colour. The resolution and the
// compression come from the TIF settings; the file is read back.
//
// Progress: fixed marks 25, 50, 75 and 100 as stage 1 of 1; between the first
// two, the black-and-white conversion draws as stage 2 of 4. The reading back
// is not reported.
#include <filesystem>

#include "core/colour/pixel_graphic.h"
#include "core/pipelines/pipeline_result.h"
#include "core/platform/bitmap.h"
#include "core/platform/progress.h"
#include "core/settings/compression_settings.h"
#include "core/writers/tiff_graphic.h"

namespace plumvex {

// The writer's compression for a TIF_compression choice (1..5: none,
// PackBits, CCITT G3 1-D, CCITT G3 2-D, CCITT G4). Throws std::out_of_range
// for any other number.
TTiffCompression TiffCompressionOf(int choice);

// Writes `picture` to `target` as TIFF by the settings TIF_bw,
// TIF_compression, TIF_xdpi and TIF_ydpi, and reads the file back. `work`
// keeps what was drawn (the 1-bit conversion, or the full-colour picture).
// Every error (a CCITT scheme for a colour picture, an unwritable or
// unreadable file ...) gives a result that is not created, with the reason in
// Error; a failed run never leaves a partly written file under `target`.
// `clock` stamps the DateTime tag.
TPipelineResult ApplyTif(const TBitmap& picture, const TCompressionSettings& settings,
                         TPGImage& work, const std::filesystem::path& target,
                         const TStageProgress& progress = {},
                         const TLocalClock& clock = LocalTimeNow);

}  // namespace plumvex
