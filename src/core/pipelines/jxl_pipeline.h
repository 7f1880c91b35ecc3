#pragma once
// The JPEG XL pipeline: writes the picture as a JPEG XL file with the JXL
// settings and, for the window, reads that file back (what the user is shown
// is what the file holds). A picture that is a JPEG file's own pixels,
// unedited (TPipelineTarget::UneditedJpeg), is instead recompressed from that
// file's coefficients, without loss and with the data to rebuild the JPEG
// byte for byte, while JXL_lossless_JPEG is on.
//
// Progress: writing is stage 1 of 2 (the encoder reports only its end),
// reading back stage 2 of 2. Batch stages: the loaded source | the written file.
#include "core/pipelines/pipeline.h"

namespace plumvex {

// The JPEG XL writer fields from the settings: quality, effort, lossless
// mode, and whether a source's metadata and transparency are kept.
void ApplyJxlSettings(const TCompressionSettings& settings, TIOParamsVals& params);

// The pipeline (TPipeline). With target.UneditedJpeg and JXL_lossless_JPEG
// that file is recompressed (Keep_metadata decides whether its EXIF, XMP and
// comments go along) and the result says JpegRecompressed; when libjxl
// refuses it, or the file cannot be read, the picture is encoded as usual
// and RecompressionRefused says why. Otherwise the writer record is
// target.WriterParams or a fresh one, with ApplyJxlSettings laid over it.
// `work` is not used.
TPipelineResult RunJxlPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                               TPGImage& work, const TPipelineTarget& target,
                               const TPipelineProgress& progress = {});

}  // namespace plumvex
