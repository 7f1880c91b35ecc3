#pragma once
// The JPEG XL pipeline: writes the picture as a JPEG XL file with the JPEG XL
// settings and, for the window, reads that file back (what the user is shown
// is what the file holds). A picture that is a JPEG file's own pixels,
// unedited, is instead recompressed from that file's coefficients, without
// loss and with the data to rebuild the JPEG byte for byte.
//
// Progress: writing is stage 1 of 2 (the encoder reports only its end),
// reading back stage 2 of 2. Batch stages: the loaded source | the written file.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/pipelines/pipeline.h"

namespace plumvex {

// The JPEG XL settings of one run.
struct TJxlSettings {
  int Quality = 75;           // 0..100, mapped to a distance (JxlDistanceForQuality); 100 lossless
  int Effort = 7;             // 1..9: slower gives smaller files
  bool Lossless = false;      // exact pixels
  bool LosslessJpeg = true;   // recompress an unedited JPEG source instead of its pixels
};

// What the status bar says of a result recompressed from its JPEG source.
inline constexpr std::string_view kJpegRecompressedText = "lossless (JPEG recompressed)";

// One JPEG XL run's result and how it was made.
struct TJxlRunResult {
  TPipelineResult Result;
  // The file was made from the source JPEG's coefficients (RecompressJpeg).
  bool JpegRecompressed = false;
  // Why a JPEG source offered for recompression was encoded from its pixels
  // instead (e.g. "arithmetic-coded JPEG"); empty otherwise.
  std::string RecompressionRefused;
};

// The run. `unEditedJpeg` is the JPEG file `picture` was read from when
// the picture is still exactly that file's content (no mirror, turn,
// resize or paste since; its colours may have been taken into sRGB, since
// the profile travels in the file); empty otherwise. With
// jxl.LosslessJpeg that file is recompressed (settings.Keep_metadata
// decides whether its EXIF, XMP and comments go along); when libjxl
// refuses it, or the file cannot be read, the picture is encoded as usual
// and the reason kept. The writer record is target.WriterParams or a fresh
// one, with Keep_metadata and Keep_alpha laid over it. Never throws.
TJxlRunResult RunJxlPipelineWith(const TBitmap& picture, const TCompressionSettings& settings,
                                 const TJxlSettings& jxl, const std::filesystem::path& unEditedJpeg,
                                 const TPipelineTarget& target, const TPipelineProgress& progress = {});

// The pipeline (TPipeline) with the default JPEG XL settings and no JPEG
// source: the picture's pixels are encoded. `work` is not used.
TPipelineResult RunJxlPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                               TPGImage& work, const TPipelineTarget& target,
                               const TPipelineProgress& progress = {});

}  // namespace plumvex
