#include "core/pipelines/colour_plan.h"

#include "core/platform/colour_profile.h"
#include "core/platform/picture_metadata.h"

namespace plumvex {

TColourPlan::TColourPlan(const TBitmap& picture, const TIOParamsVals* params, bool keepsProfile)
    : picture_(picture), params_(params) {
  if (!params) return;
  std::vector<std::uint8_t> profile = IccProfileOf(*params);
  // A record without a profile goes on untouched: not a byte of such a
  // result changes.
  if (profile.empty()) return;
  const bool rgb = ProfileKindOf(profile) == TProfileKind::pkRgb;
  if (rgb) profile_ = std::move(profile);
  if (rgb && keepsProfile) return;
  withoutProfile_ = *params;
  DropIccProfile(withoutProfile_->JpegMarkers);
  if (rgb) converted_ = ConvertedToSrgb(picture, profile_);
}

const TBitmap& TColourPlan::SrgbPicture() {
  if (profile_.empty() || converted_) return Picture();
  if (!srgb_) srgb_ = ConvertedToSrgb(picture_, profile_);
  return *srgb_;
}

void TakeIntoSrgb(TBitmap& picture, TIOParamsVals& params) {
  const std::vector<std::uint8_t> profile = IccProfileOf(params);
  if (profile.empty()) return;
  ConvertToSrgb(picture, profile);
  DropIccProfile(params.JpegMarkers);
}

}  // namespace plumvex
