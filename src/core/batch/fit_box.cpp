/*
 * Shrinks a picture into a fit box, keeping its proportions, and reads the box from text. FitSize
 * chooses the new size. FitPictureInside resamples only when that size differs from the picture's.
 * ParseFitBox accepts "W" for a square box or "WxH".
 */
#include "core/batch/fit_box.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/edit/resample.h"

namespace plumvex {

std::pair<int, int> FitSize(int width, int height, const TFitBox& box) {
  if (!box.On() || width <= 0 || height <= 0) return {width, height};
  // A picture already inside the box is never enlarged.
  if (width <= box.Width && height <= box.Height) return {width, height};
  // Compare the two scales exactly (cross products) so that the side that
  // limits is taken whole and only the other one is rounded.
  const long long wideness = 1LL * width * box.Height, tallness = 1LL * height * box.Width;
  if (wideness >= tallness) {
    const double h = std::nearbyint(double(height) * box.Width / width);
    // A very thin picture keeps at least one pixel: 10000x1 in 100x100 rounds to 0 and is raised
    // to 1.
    return {box.Width, std::max(1, int(h))};
  }
  const double w = std::nearbyint(double(width) * box.Height / height);
  return {std::max(1, int(w)), box.Height};
}

bool FitPictureInside(TBitmap& picture, const TFitBox& box) {
  const auto [w, h] = FitSize(picture.Width(), picture.Height(), box);
  if (w == picture.Width() && h == picture.Height()) return false;
  picture = ResampleLanczos3(picture, w, h);
  return true;
}

std::optional<TFitBox> ParseFitBox(std::string_view text) {
  const auto side = [](std::string_view part) -> std::optional<int> {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Rejects an empty part and any trailing text, so "800px" fails.
    if (part.empty() || ec != std::errc() || ptr != part.data() + part.size()) return std::nullopt;
    if (value < 1 || value > kFitSideMax) return std::nullopt;
    return value;
  };
  // The first 'x' or 'X' splits the text, so in "800x600x2" the height part "600x2" fails.
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) {
    const auto w = side(text);
    if (!w) return std::nullopt;
    return TFitBox{*w, *w};
  }
  const auto w = side(text.substr(0, x)), h = side(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return TFitBox{*w, *h};
}

}  // namespace plumvex
