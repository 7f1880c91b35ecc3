#pragma once
// TBatchOptions: what a batch run does beyond converting each file — skip a
// result that is not smaller than its source, name results with a suffix,
// give results their source's modification time, and shrink pictures to fit
// a box. Every option is off by default, so a run without them writes
// exactly what it always wrote. The batch window, the settings file and the
// command line all fill this one record.
#include <string>
#include <string_view>

namespace plumvex {

// A box a picture is shrunk to fit inside, keeping its aspect ratio; a side
// of 0 means no box.
struct TFitBox {
  int Width = 0;
  int Height = 0;

  bool On() const { return Width > 0 && Height > 0; }
  friend bool operator==(const TFitBox&, const TFitBox&) = default;
};

// Largest side of a fit box (the largest picture the readers accept is far
// smaller in at least one direction).
inline constexpr int kFitSideMax = 65535;

// The options of one batch run.
struct TBatchOptions {
  // A result whose file is not smaller than its source file is not written
  // (an existing destination is left as it was) and is reported as skipped.
  bool SkipIfLarger = false;
  // Results are named <base name><Suffix>.<ext>.
  std::string Suffix;
  // Each written result gets its source's modification time.
  bool KeepDates = false;
  // Pictures larger than the box are shrunk (Lanczos-3) to fit inside it
  // after the other edits, never enlarged.
  TFitBox Fit;

  friend bool operator==(const TBatchOptions&, const TBatchOptions&) = default;
};

// Why `suffix` cannot name results ("" when it can): a suffix must not hold a
// path separator or a control character, so that every result stays in its
// destination folder under a plain name.
std::string SuffixProblem(std::string_view suffix);

}  // namespace plumvex
