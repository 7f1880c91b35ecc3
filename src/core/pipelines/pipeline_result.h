#pragma once
// What one run of a format pipeline gives back.
#include <cstdint>
#include <string>

#include "core/platform/bitmap.h"

namespace plumvex {

// Outcome of one pipeline run: whether the result counts as created, the file
// read back (what the result view shows) and the written file's size.
struct TPipelineResult {
  bool Created = false;
  TBitmap ReadBack;              // the output file decoded again; empty when not created
  int Width = 0, Height = 0;     // pixel size of ReadBack
  std::uint64_t FileSize = 0;    // bytes of the written file
  std::string Error;             // why it was not created (never shown by the window)
};

}  // namespace plumvex
