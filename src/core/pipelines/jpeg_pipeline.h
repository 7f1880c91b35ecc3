#pragma once
// The JPEG pipeline: writes the picture as a JPEG file with the JPG settings
// and, for the window, reads that file back (what the user is shown is what
// the file holds).
//
// Progress: writing is stage 1 of 2 (each percent the writer reports), reading
// back stage 2 of 2 (each percent the reader reports). Batch stages: the
// loaded source | the written file.
#include "core/pipelines/pipeline.h"

namespace plumvex {

// The JPEG writer fields every JPEG save of the program sets: quality and
// smoothing from the settings, YCbCr (2), floating-point DCT (2), optimal
// Huffman tables, progressive as the settings say, and KeepMetadata from
// Keep_metadata. Resolution and the marker list are left as they are (a
// record that read a JPEG keeps that file's; KeepMetadata off leaves the
// markers out of the file).
void ApplyJpegSettings(const TCompressionSettings& settings, TIOParamsVals& params);

// The pipeline (TPipeline): the writer record is target.WriterParams or a
// fresh one, with ApplyJpegSettings laid over it. `work` is not used.
TPipelineResult RunJpegPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                                TPGImage& work, const TPipelineTarget& target,
                                const TPipelineProgress& progress = {});

}  // namespace plumvex
