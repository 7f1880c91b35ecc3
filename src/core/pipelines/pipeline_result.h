#pragma once
// What one run of a format pipeline gives back.
#include <cstdint>
#include <optional>
#include <string>

#include "core/platform/bitmap.h"
#include "core/platform/color.h"

namespace plumvex {

// Outcome of one pipeline run: whether the result counts as created, the file
// read back (what the result view shows) and the written file's size.
struct TPipelineResult {
  bool Created = false;
  TBitmap ReadBack;              // the output file decoded again; empty when not read back
  int Width = 0, Height = 0;     // pixel size of the picture written
  std::uint64_t FileSize = 0;    // bytes of the written file
  std::string Error;             // why it was not created (never shown by the window)
  // The colour a GIF run made (or would make) transparent: the reduced
  // picture's bottom-left pixel, kept in the GIF palette's hidden swatch.
  // Empty for the other formats and when the run failed before it existed.
  std::optional<TColor> TransparentColor;
};

}  // namespace plumvex
