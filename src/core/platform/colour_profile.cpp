#include "core/platform/colour_profile.h"

#include <lcms2.h>

#include <algorithm>
#include <vector>

namespace plumvex {
namespace {

// Closes a Little CMS profile handle.
struct TProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using TProfile = std::unique_ptr<void, TProfileCloser>;

TProfile OpenProfile(std::span<const std::uint8_t> profile) {
  if (profile.empty()) return nullptr;
  // Little CMS checks the header and the tag directory; a profile it cannot
  // parse is simply not used.
  return TProfile(cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size())));
}

cmsUInt32Number InputFormat(TSourceLayout layout) {
  switch (layout) {
    case TSourceLayout::slBgr: return TYPE_BGR_8;
    case TSourceLayout::slCmyk: return TYPE_CMYK_8;
    case TSourceLayout::slCmykInverted: return TYPE_CMYK_8_REV;
  }
  return TYPE_BGR_8;
}

cmsColorSpaceSignature SpaceOf(TSourceLayout layout) {
  return layout == TSourceLayout::slBgr ? cmsSigRgbData : cmsSigCmykData;
}

}  // namespace

TProfileKind ProfileKindOf(std::span<const std::uint8_t> profile) {
  if (profile.empty()) return TProfileKind::pkNone;
  const TProfile handle = OpenProfile(profile);
  if (!handle) return TProfileKind::pkOther;
  // A profile may parse and still lack the tags a conversion needs (a
  // display class without its matrix, say): only one that converts counts.
  switch (cmsGetColorSpace(handle.get())) {
    case cmsSigRgbData:
      return TSrgbTransform::Make(profile, TSourceLayout::slBgr) ? TProfileKind::pkRgb
                                                                  : TProfileKind::pkOther;
    case cmsSigCmykData:
      return TSrgbTransform::Make(profile, TSourceLayout::slCmyk) ? TProfileKind::pkCmyk
                                                                   : TProfileKind::pkOther;
    default:
      return TProfileKind::pkOther;
  }
}

std::unique_ptr<TSrgbTransform> TSrgbTransform::Make(std::span<const std::uint8_t> profile,
                                                     TSourceLayout layout) {
  const TProfile source = OpenProfile(profile);
  if (!source || cmsGetColorSpace(source.get()) != SpaceOf(layout)) return nullptr;
  const TProfile srgb(cmsCreate_sRGBProfile());
  if (!srgb) return nullptr;
  const bool rgb = layout == TSourceLayout::slBgr;
  cmsHTRANSFORM transform = cmsCreateTransform(
      source.get(), InputFormat(layout), srgb.get(), TYPE_BGR_8,
      rgb ? INTENT_RELATIVE_COLORIMETRIC : INTENT_PERCEPTUAL, rgb ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
  if (!transform) return nullptr;
  return std::unique_ptr<TSrgbTransform>(new TSrgbTransform(transform));
}

TSrgbTransform::~TSrgbTransform() { cmsDeleteTransform(handle_); }

void TSrgbTransform::Apply(const std::uint8_t* source, std::uint8_t* bgr, int pixels) const {
  if (pixels > 0) cmsDoTransform(handle_, source, bgr, cmsUInt32Number(pixels));
}

void ConvertToSrgb(TBitmap& picture, std::span<const std::uint8_t> profile) {
  if (picture.Empty()) return;
  const auto transform = TSrgbTransform::Make(profile, TSourceLayout::slBgr);
  if (!transform) return;
  if (picture.BitsPerPixel() != 24) {
    // A palette picture: its colours are converted, its indexes stay.
    for (TColor& colour : picture.Palette()) {
      const std::uint8_t in[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
      std::uint8_t out[3];
      transform->Apply(in, out, 1);
      colour = RGB(out[2], out[1], out[0]);
    }
    return;
  }
  std::vector<std::uint8_t> row(std::size_t(picture.Width()) * 3);
  for (int y = 0; y < picture.Height(); ++y) {
    transform->Apply(picture.Row(y), row.data(), picture.Width());
    std::copy(row.begin(), row.end(), picture.Row(y));
  }
  if (!picture.HasAlpha()) return;
  // The straight colours of the alpha plane are in the same profile; they
  // are converted alike and their alpha stays.
  std::vector<std::uint8_t> straight(row.size());
  for (int y = 0; y < picture.Height(); ++y) {
    std::uint8_t* kept = picture.AlphaRow(y);
    for (int x = 0; x < picture.Width(); ++x)
      std::copy(kept + 4 * x, kept + 4 * x + 3, straight.begin() + 3 * x);
    transform->Apply(straight.data(), row.data(), picture.Width());
    for (int x = 0; x < picture.Width(); ++x)
      std::copy(row.begin() + 3 * x, row.begin() + 3 * x + 3, kept + 4 * x);
  }
}

TBitmap ConvertedToSrgb(const TBitmap& picture, std::span<const std::uint8_t> profile) {
  TBitmap copy = picture;
  ConvertToSrgb(copy, profile);
  return copy;
}

}  // namespace plumvex
