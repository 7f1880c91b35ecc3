#pragma once
// What one run of a format pipeline gives back.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/bitmap.h"
#include "core/platform/color.h"
#include "core/platform/ui_text.h"
#include "core/settings/compression_settings.h"

namespace plumvex {

// The quality figures of one result (measured by core/quality/quality_figures.h).
struct TQualityFigures {
  double Ssim = 1.0;                                     // -1..1, 1 for a lossless result
  double Psnr = std::numeric_limits<double>::infinity(); // dB; infinite when lossless
  bool Lossless = true;                                  // every pixel has the same colour
};

// What a run that had to fit a size limit kept, and whether it fitted.
struct TTargetOutcome {
  std::uint64_t Target = 0;     // the limit in bytes
  std::uint64_t Size = 0;       // bytes of the file kept
  bool Met = false;             // Size <= Target
  TCompressionSettings Chosen;  // the run's settings with the searched value in place

  // How many bytes the file is over the limit; 0 when it fits.
  std::uint64_t MissedBy() const { return Met ? 0 : Size - Target; }
};

// What the status bar and the command line say of a JpegRecompressed result
// in place of its quality figure.
inline constexpr std::string_view kJpegRecompressedText =
    PLUMVEX_UI_TEXT("Quality", "lossless (JPEG recompressed)");

// Outcome of one pipeline run: whether the result counts as created, the file
// read back (what the result view shows) and the written file's size.
struct TPipelineResult {
  bool Created = false;
  TBitmap ReadBack;              // the output file decoded again; empty when not read back
  // The output file decodes to exactly the picture the run was given, found
  // while reading it back (FinishLosslessRun): ReadBack is then left empty
  // and the picture itself stands for it.
  bool ReadBackIsPicture = false;
  int Width = 0, Height = 0;     // pixel size of the picture written
  std::uint64_t FileSize = 0;    // bytes of the written file
  std::string Error;             // why it was not created (never shown by the window)
  // It was not created because the storage failed (EStorageFault: disk full,
  // I/O error), not because of the picture or the settings.
  bool StorageFault = false;
  // The colour a GIF run made (or would make) transparent: the reduced
  // picture's bottom-left pixel, kept in the GIF palette's hidden swatch.
  // Empty for the other formats and when the run failed before it existed.
  std::optional<TColor> TransparentColor;
  // Set by a run that searched for a size limit (target_pipeline.h).
  std::optional<TTargetOutcome> Target;
  // The file was made from the JPEG source's coefficients without loss
  // (TPipelineTarget::UneditedJpeg): it rebuilds that JPEG byte for byte.
  bool JpegRecompressed = false;
  // Why a JPEG source offered for recompression was encoded from its pixels
  // instead (e.g. "arithmetic-coded JPEG"); empty otherwise.
  std::string RecompressionRefused;
  // The file read back against the picture, when the target asked for it
  // (TPipelineTarget::MeasureQuality) and the two could be compared; filled
  // in above the pipelines (core/quality/workspace_engines.h).
  std::optional<TQualityFigures> Quality;
};

}  // namespace plumvex
