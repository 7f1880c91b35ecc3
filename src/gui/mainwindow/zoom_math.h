#pragma once
// The numbers behind the zoom slider, the preset check marks and the progress
// bar: pure functions, shared by the main window and the zoom dialog.
#include <cmath>

namespace plumvex::gui {

// Rounds to the nearest integer, halves to the even neighbour.
inline int RoundHalfEven(long double value) { return static_cast<int>(std::nearbyintl(value)); }

// Curve constant of the zoom slider, stored in single precision on purpose:
// the slider positions of the presets (155, 221, 272, 315, 446, 547) depend on it.
inline constexpr float ZoomSliderFactor = 0.000999f;
inline constexpr int kSliderMin = 1;
inline constexpr int kSliderMax = 1000;
inline constexpr int kSliderHundred = 315;  // the position of 100 %
inline constexpr int kMaxZoom = 1000;       // no view is zoomed beyond 1000 %

// Zoom in percent of slider position p: Round(p * k * p) + 1.
inline int ZoomOfPosition(int p) {
  const long double k = ZoomSliderFactor;
  return RoundHalfEven(p * k * p) + 1;
}

// Slider position of a zoom in percent: Round(sqrt((z - 1) / k)).
inline int PositionOfZoom(int z) {
  const long double k = ZoomSliderFactor;
  return RoundHalfEven(std::sqrt(static_cast<long double>(z - 1) / k));
}

// The slider snaps to 100 % when dropped within 24 positions of it.
inline int SnapSliderPosition(int p) {
  return (p - kSliderHundred < 25 && kSliderHundred - p < 25) ? kSliderHundred : p;
}

// The "Full image" zoom: the picture fitted into the view, never enlarged.
// Both ratios are single precision, as the fit has always been computed.
inline double FullImageZoom(int viewWidth, int viewHeight, int pictureWidth, int pictureHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return 100.0;
  float sx = static_cast<float>(viewWidth) / static_cast<float>(pictureWidth);
  const float sy = static_cast<float>(viewHeight) / static_cast<float>(pictureHeight);
  if (sy < sx) sx = sy;
  if (sx > 1.0f) sx = 1.0f;
  return 100.0 * static_cast<double>(sx);
}

}  // namespace plumvex::gui
