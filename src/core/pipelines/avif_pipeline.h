#pragma once
// The AVIF pipeline: writes the picture as an AVIF file with the AVIF settings
// and, for the window, reads that file back (what the user is shown is what
// the file holds).
//
// Progress: writing is stage 1 of 2 (the encoder reports only its end),
// reading back stage 2 of 2. Batch stages: the loaded source | the written file.
#include "core/pipelines/pipeline.h"

namespace plumvex {

// The AVIF writer fields from the settings: quality, speed, 4:2:0 or 4:4:4
// chroma and whether a source's metadata is kept.
void ApplyAvifSettings(const TCompressionSettings& settings, TIOParamsVals& params);

// The pipeline (TPipeline): the writer record is target.WriterParams or a
// fresh one (no metadata), with ApplyAvifSettings laid over it. `work` is not used.
TPipelineResult RunAvifPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                                TPGImage& work, const TPipelineTarget& target,
                                const TPipelineProgress& progress = {});

}  // namespace plumvex
