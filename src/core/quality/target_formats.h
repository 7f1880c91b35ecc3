#pragma once
// The target-size search of each output format, in one small table: which
// search fits the file, how many tries it makes at most (for the progress bar)
// and how the chosen setting reads. The limit that applies is the format's
// (TFormatDescriptor::Target). A new format with a search adds one row here; a
// format without a row always runs its plain pipeline.
#include <cstdint>
#include <string>

#include "core/pipelines/output_formats.h"
#include "core/quality/target_encoders.h"
#include "core/settings/compression_settings.h"

namespace plumvex {

// One format's search.
struct TTargetFormat {
  TOutputFormat Format;
  TTargetResult (*Fit)(const TBitmap& picture, const TCompressionSettings& settings,
                       std::uint64_t target, const TTargetSearchContext& context);
  int MostTries;  // encodes the search makes at most
  // The chosen setting for people: "quality 63", "64 colors", "lossless",
  // "compression g4"; WebP and AVIF as JPG, lossless WebP "lossless".
  std::string (*ChoiceText)(const TCompressionSettings& chosen);
};

// The row of `format`, or nullptr when it has no search.
const TTargetFormat* TargetFormatOf(TOutputFormat format);

// The limit of `format` when it is on in `settings` and the format has a
// search; nullptr otherwise.
const TTargetSize* ActiveTargetSize(const TCompressionSettings& settings, TOutputFormat format);

}  // namespace plumvex
