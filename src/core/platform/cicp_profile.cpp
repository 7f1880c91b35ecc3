#include "core/platform/cicp_profile.h"

#include <lcms2.h>

#include <optional>

namespace plumvex {
namespace {

// H.273 code points used below.
enum : int {
  kPrimariesBt709 = 1,
  kUnspecified = 2,
  kPrimariesBt470M = 4,
  kPrimariesBt470Bg = 5,
  kPrimariesBt601 = 6,
  kPrimariesSmpte240 = 7,
  kPrimariesGenericFilm = 8,
  kPrimariesBt2020 = 9,
  kPrimariesDciP3 = 11,
  kPrimariesDisplayP3 = 12,
  kPrimariesEbu3213 = 22,
  kTransferBt709 = 1,
  kTransferGamma22 = 4,
  kTransferGamma28 = 5,
  kTransferBt601 = 6,
  kTransferLinear = 8,
  kTransferSrgb = 13,
  kTransferBt2020Ten = 14,
  kTransferBt2020Twelve = 15,
};

// Chromaticities of the red, green and blue primaries and of the white point.
struct TPrimaries {
  cmsCIExyY Red, Green, Blue, White;
};

constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0};
constexpr cmsCIExyY kIlluminantC{0.310, 0.316, 1.0};

std::optional<TPrimaries> PrimariesOf(int code) {
  switch (code) {
    case kPrimariesBt709:
    case kUnspecified:
      return TPrimaries{{0.640, 0.330, 1}, {0.300, 0.600, 1}, {0.150, 0.060, 1}, kD65};
    case kPrimariesBt470M:
      return TPrimaries{{0.670, 0.330, 1}, {0.210, 0.710, 1}, {0.140, 0.080, 1}, kIlluminantC};
    case kPrimariesBt470Bg:
      return TPrimaries{{0.640, 0.330, 1}, {0.290, 0.600, 1}, {0.150, 0.060, 1}, kD65};
    case kPrimariesBt601:
    case kPrimariesSmpte240:
      return TPrimaries{{0.630, 0.340, 1}, {0.310, 0.595, 1}, {0.155, 0.070, 1}, kD65};
    case kPrimariesGenericFilm:
      return TPrimaries{{0.681, 0.319, 1}, {0.243, 0.692, 1}, {0.145, 0.049, 1}, kIlluminantC};
    case kPrimariesBt2020:
      return TPrimaries{{0.708, 0.292, 1}, {0.170, 0.797, 1}, {0.131, 0.046, 1}, kD65};
    case kPrimariesDciP3:
      return TPrimaries{{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}, {0.314, 0.351, 1}};
    case kPrimariesDisplayP3:
      return TPrimaries{{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}, kD65};
    case kPrimariesEbu3213:
      return TPrimaries{{0.630, 0.340, 1}, {0.295, 0.605, 1}, {0.155, 0.077, 1}, kD65};
    default:
      return std::nullopt;
  }
}

// Owns a Little CMS tone curve and frees it.
struct TCurve {
  explicit TCurve(cmsToneCurve* curve) : Curve(curve) {}
  ~TCurve() {
    if (Curve) cmsFreeToneCurve(Curve);
  }
  TCurve(const TCurve&) = delete;
  TCurve& operator=(const TCurve&) = delete;
  cmsToneCurve* Curve;
};

// The curve from coded values to linear light, Little CMS's parametric
// type 4: Y = (aX + b)^g for X >= d, else Y = cX. The BT.709 family (BT.601,
// BT.2020) is a camera curve whose display rendering is left open; browsers
// show it through the sRGB curve, and so does the program.
cmsToneCurve* CurveOf(int code) {
  switch (code) {
    case kTransferSrgb:
    case kUnspecified:
    case kTransferBt709:
    case kTransferBt601:
    case kTransferBt2020Ten:
    case kTransferBt2020Twelve: {
      const cmsFloat64Number p[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
      return cmsBuildParametricToneCurve(nullptr, 4, p);
    }
    case kTransferGamma22: return cmsBuildGamma(nullptr, 2.2);
    case kTransferGamma28: return cmsBuildGamma(nullptr, 2.8);
    case kTransferLinear: return cmsBuildGamma(nullptr, 1.0);
    default: return nullptr;
  }
}

bool HasSrgbCurve(int transfer) {
  switch (transfer) {
    case kTransferSrgb:
    case kUnspecified:
    case kTransferBt709:
    case kTransferBt601:
    case kTransferBt2020Ten:
    case kTransferBt2020Twelve: return true;
    default: return false;
  }
}

bool IsSrgb(int primaries, int transfer) {
  return (primaries == kPrimariesBt709 || primaries == kUnspecified) && HasSrgbCurve(transfer);
}

}  // namespace

std::vector<std::uint8_t> ProfileOfCicp(int primaries, int transfer) {
  if (IsSrgb(primaries, transfer)) return {};
  const std::optional<TPrimaries> chromaticities = PrimariesOf(primaries);
  const TCurve curve(CurveOf(transfer));
  if (!chromaticities || !curve.Curve) return {};
  cmsCIExyYTRIPLE rgb{chromaticities->Red, chromaticities->Green, chromaticities->Blue};
  cmsToneCurve* curves[3] = {curve.Curve, curve.Curve, curve.Curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&chromaticities->White, &rgb, curves);
  if (!profile) return {};
  cmsUInt32Number size = 0;
  std::vector<std::uint8_t> bytes;
  if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
    bytes.resize(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) bytes.clear();
  }
  cmsCloseProfile(profile);
  return bytes;
}

}  // namespace plumvex
