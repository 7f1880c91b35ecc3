#pragma once
// The WebP pipeline: writes the picture as a WebP file with the WEBP settings
// and, for the window, reads that file back (what the user is shown is what
// the file holds).
//
// Progress: writing is stage 1 of 2 (each percent libwebp reports), reading
// back stage 2 of 2. Batch stages: the loaded source | the written file.
#include "core/pipelines/pipeline.h"

namespace plumvex {

// The WebP writer fields from the settings: quality, lossless mode, effort
// (libwebp's method) and whether a source's metadata is kept.
void ApplyWebpSettings(const TCompressionSettings& settings, TIOParamsVals& params);

// The pipeline (TPipeline): the writer record is target.WriterParams or a
// fresh one (no metadata), with ApplyWebpSettings laid over it. `work` is not used.
TPipelineResult RunWebpPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                                TPGImage& work, const TPipelineTarget& target,
                                const TPipelineProgress& progress = {});

}  // namespace plumvex
