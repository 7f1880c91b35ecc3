#pragma once
// The rule that keeps a result's colours as its source shows them: a result
// either carries the source's ICC profile with the pixels unchanged, or has
// its pixels converted to sRGB and carries no profile. Which of the two is
// the format's choice for its settings (TFormatDescriptor::KeepsProfile).
//
// The profile travels in the writer record (picture_metadata.h). A profile
// the program cannot convert from (grey, unreadable, a CMYK profile beside RGB
// pixels) describes nothing the pixels are in: it is left out of every result
// and the pixels are taken as sRGB, as when there is none.
//
// The window opens its pictures straight into sRGB (TakeIntoSrgb): its views
// show sRGB and its results carry no metadata, so nothing is left to decide.
#include <optional>
#include <vector>

#include "core/platform/bitmap.h"
#include "core/platform/io_params.h"

namespace plumvex {

// What one run encodes: the picture in the colours its result keeps, and the
// writer record that goes with them.
class TColourPlan {
 public:
  // `picture` as read with `params` (may be null: no profile); `keepsProfile`
  // whether the result can carry the profile. Both must outlive the plan.
  TColourPlan(const TBitmap& picture, const TIOParamsVals* params, bool keepsProfile);

  // The picture to encode: the source's own, or its sRGB conversion.
  const TBitmap& Picture() const { return converted_ ? *converted_ : picture_; }
  // The record to write with: `params` itself, or a copy without the profile.
  const TIOParamsVals* WriterParams() const { return withoutProfile_ ? &*withoutProfile_ : params_; }
  // The picture in sRGB, to compare with a result read back in sRGB; converted
  // on first use when the result keeps the profile.
  const TBitmap& SrgbPicture();

 private:
  const TBitmap& picture_;
  const TIOParamsVals* params_;
  std::vector<std::uint8_t> profile_;  // the RGB profile the pixels are in; empty for sRGB
  std::optional<TIOParamsVals> withoutProfile_;
  std::optional<TBitmap> converted_;  // what the result is made from, when converted
  std::optional<TBitmap> srgb_;       // the sRGB picture of a result that keeps the profile
};

// Converts `picture` from the RGB profile `params` carries to sRGB and drops
// every profile from `params`; a picture without a usable profile is left as
// it is.
void TakeIntoSrgb(TBitmap& picture, TIOParamsVals& params);

}  // namespace plumvex
