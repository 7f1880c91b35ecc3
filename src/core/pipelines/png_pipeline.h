#pragma once
// The PNG pipeline: turns the loaded picture into the PNG result. Lossless
// mode writes the picture as it is; reduced mode first maps it to 2..256
// colours (optionally dithered) in the work pixel graphic. The file is always
// an 8-bit RGB PNG with Paeth rows at zlib level 7, and is read back.
//
// Progress, as stages of 4: colour mapping 1 (nothing in lossless mode),
// bitmap hand-over 2, PNG writing 3, reading back 4.
#include <filesystem>

#include "core/colour/pixel_graphic.h"
#include "core/pipelines/pipeline_result.h"
#include "core/platform/bitmap.h"
#include "core/platform/io_params.h"
#include "core/platform/progress.h"
#include "core/settings/compression_settings.h"

namespace plumvex {

// The PNG writer fields every PNG result is written with: Paeth row filter,
// zlib level 7.
void ApplyPngSettings(TIOParamsVals& params);

// Writes `picture` to `target` as PNG by the settings Losless_PNG, PNG_colors
// and PNG_differing, and reads the file back. `work` keeps the picture that
// was written (full colour in lossless mode) for the next run. Every error
// (conversion, encoding, an unwritable or unreadable file) gives a result
// that is not created, with the reason in Error; a failed run never leaves a
// partly written file under `target`.
TPipelineResult ApplyPng(const TBitmap& picture, const TCompressionSettings& settings,
                         TPGImage& work, const std::filesystem::path& target,
                         const TStageProgress& progress = {});

}  // namespace plumvex
