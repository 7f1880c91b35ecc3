/*
 * Colour test helpers. SrgbProfile and WideGamutProfile return ICC profile bytes built with Little
 * CMS, kept in function-local statics so each is built once. MeanDifference gives the mean
 * absolute per-channel difference between two bitmaps.
 */
#include "support/fixture_colour.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdlib>

namespace plumvex::test {

namespace {

// The bytes of `profile`, which is closed.
std::vector<std::uint8_t> SavedAndClosed(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  // The first call, with no buffer, only reports the size needed; the second fills the buffer.
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<std::uint8_t> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

}  // namespace

const std::vector<std::uint8_t>& SrgbProfile() {
  static const std::vector<std::uint8_t> profile = SavedAndClosed(cmsCreate_sRGBProfile());
  return profile;
}

const std::vector<std::uint8_t>& WideGamutProfile() {
  static const std::vector<std::uint8_t> profile = [] {
    // A D65 white point with wider primaries; one gamma 2.2 curve serves all three channels.
    cmsCIExyY white{0.3127, 0.3290, 1.0};
    cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    return SavedAndClosed(p);
  }();
  return profile;
}

double MeanDifference(const TBitmap& a, const TBitmap& b) {
  EXPECT_EQ(a.Width(), b.Width());
  EXPECT_EQ(a.Height(), b.Height());
  // Bitmaps that are not 24-bit are converted first, so both sides are compared as 3 bytes per
  // pixel.
  const TBitmap ta = a.BitsPerPixel() == 24 ? a : ToTrueColor(a);
  const TBitmap tb = b.BitsPerPixel() == 24 ? b : ToTrueColor(b);
  double sum = 0;
  for (int y = 0; y < ta.Height(); ++y)
    for (int x = 0; x < ta.Width() * 3; ++x) sum += std::abs(int(ta.Row(y)[x]) - int(tb.Row(y)[x]));
  // Example: two 2×1 bitmaps that differ by 6 in one channel give 6 / (2 · 1 · 3) = 1.
  return sum / (double(ta.Width()) * ta.Height() * 3);
}

}  // namespace plumvex::test
