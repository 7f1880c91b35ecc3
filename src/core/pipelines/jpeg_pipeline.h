#pragma once
// The JPEG pipeline, headless: write the picture as a JPEG file with the JPG
// settings, read that file back (what the user is shown is what the file
// holds), and report the result.
//
// Progress: writing is stage 1 of 2 (each percent the writer reports), reading
// back stage 2 of 2 (each percent the reader reports).
#include <filesystem>

#include "core/pipelines/pipeline_result.h"
#include "core/platform/bitmap.h"
#include "core/platform/io_params.h"
#include "core/platform/progress.h"
#include "core/settings/compression_settings.h"

namespace plumvex {

// The JPEG writer fields every JPEG save of the program sets: quality and
// smoothing from the settings, YCbCr (2), floating-point DCT (2), optimal
// Huffman tables, progressive as the settings say. Resolution and markers are
// left as they are (a component that read a JPEG keeps that file's).
void ApplyJpegSettings(const TCompressionSettings& settings, TIOParamsVals& params);

// Writes `picture` to `output` (its extension chooses the writer; the workspace
// passes its "temp.jpg") with a fresh I/O component (densities 0 x 0, no extra
// markers), then reads the file back. A picture that is neither 1 nor 24 bits
// deep is converted to 24 bits in place, as the writer's component does.
// Never throws: any failure (unwritable file, encoder error, unreadable result)
// gives a result with Created false, an empty ReadBack and the reason in Error.
TPipelineResult RunJpegPipeline(TBitmap& picture, const TCompressionSettings& settings,
                                const std::filesystem::path& output,
                                const TStageProgress& progress = {});

}  // namespace plumvex
