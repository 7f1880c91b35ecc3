#include "core/edit/edit_steps.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/platform/errors.h"
#include "core/platform/flip_rotate.h"

namespace plumvex {

namespace {

// A positive whole number of pixels; nothing for anything else.
bool ReadPositive(const std::string& text, int& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0;
}

}  // namespace

TEditStep ParseMirror(const std::string& value) {
  if (value == "horizontal") return {TEditKind::ekMirrorHorizontal};
  if (value == "vertical") return {TEditKind::ekMirrorVertical};
  throw EEditValueError("'" + value + "' is not a mirror direction (horizontal or vertical)");
}

TEditStep ParseRotate(const std::string& value, bool left) {
  int angle = 0;
  if (value == "90") angle = 90;
  else if (value == "180") angle = 180;
  else if (value == "270") angle = 270;
  else throw EEditValueError("'" + value + "' is not a quarter-turn angle (90, 180 or 270)");
  TEditStep step{TEditKind::ekRotate};
  step.Angle = left ? angle : -angle;
  return step;
}

TEditStep ParseResize(const std::string& value) {
  const auto x = value.find_first_of("xX");
  const std::string width = x == std::string::npos ? value : value.substr(0, x);
  const std::string height = x == std::string::npos ? std::string() : value.substr(x + 1);
  TEditStep step{TEditKind::ekResize};
  const bool widthOk = width.empty() || ReadPositive(width, step.Width);
  const bool heightOk = height.empty() || ReadPositive(height, step.Height);
  if (x == std::string::npos || !widthOk || !heightOk || (width.empty() && height.empty()))
    throw EEditValueError("'" + value +
                          "' is not a size (WxH, Wx or xH with positive whole numbers)");
  if (std::uint64_t(step.Width) * std::uint64_t(step.Height) > kMaxPixels)
    throw EEditValueError("'" + value + "' is too large: a picture may have at most " +
                          std::to_string(kMaxPixels) + " pixels");
  return step;
}

TResampleQuality ParseResizeQuality(const std::string& value) {
  if (value == "normal") return TResampleQuality::rqNormal;
  if (value == "high") return TResampleQuality::rqHigh;
  throw EEditValueError("'" + value + "' is not a resize quality (normal or high)");
}

void ResizeTarget(const TEditStep& step, int width, int height, int& targetWidth,
                  int& targetHeight) {
  targetWidth = step.Width;
  targetHeight = step.Height;
  if (width <= 0 || height <= 0) return;
  const auto follow = [](double side, double ratio) {
    const double v = std::nearbyint(side * ratio);
    return v < 1 ? 1 : v > 2147483647.0 ? 2147483647 : int(v);
  };
  if (targetWidth == 0) targetWidth = follow(targetHeight, double(width) / height);
  if (targetHeight == 0) targetHeight = follow(targetWidth, double(height) / width);
}

bool IsEditOption(const std::string& option) {
  return option == "--mirror" || option == "--rotate-left" || option == "--rotate-right" ||
         option == "--resize" || option == "--resize-quality";
}

void AddEditOption(const std::string& option, const std::string& value, TEditList& edits) {
  if (option == "--mirror") edits.Steps.push_back(ParseMirror(value));
  else if (option == "--rotate-left") edits.Steps.push_back(ParseRotate(value, true));
  else if (option == "--rotate-right") edits.Steps.push_back(ParseRotate(value, false));
  else if (option == "--resize") edits.Steps.push_back(ParseResize(value));
  else if (option == "--resize-quality") edits.Quality = ParseResizeQuality(value);
  else throw EEditValueError("'" + option + "' is not an edit option");
}

std::string EditOptionsHelp() {
  return "Edits (applied to every file before compression, in the order given):\n"
         "  --mirror DIR            horizontal (left-right) or vertical (top-bottom)\n"
         "  --rotate-left A         turn counter-clockwise by 90, 180 or 270 degrees\n"
         "  --rotate-right A        turn clockwise by 90, 180 or 270 degrees\n"
         "  --resize WxH            resample to W x H pixels; Wx or xH keeps the\n"
         "                          aspect ratio\n"
         "  --resize-quality Q      normal (plain stretch) or high (Lanczos-3; default)\n";
}

TBitmap ApplyEdits(const TBitmap& picture, const std::vector<TEditStep>& steps,
                   TResampleQuality quality, const TSideLimit& limit) {
  TBitmap result = picture;
  for (const TEditStep& step : steps) {
    switch (step.Kind) {
      case TEditKind::ekMirrorHorizontal: result = FlipHorizontal(result); break;
      case TEditKind::ekMirrorVertical: result = FlipVertical(result); break;
      case TEditKind::ekRotate: result = RotateByAngle(result, step.Angle); break;
      case TEditKind::ekResize: {
        int w = 0, h = 0;
        ResizeTarget(step, result.Width(), result.Height(), w, h);
        if (std::uint64_t(w) * std::uint64_t(h) > kMaxPixels)
          throw EInvalidGraphic("Cannot resize to " + std::to_string(w) + "x" + std::to_string(h) +
                                " pixels: a picture may have at most " +
                                std::to_string(kMaxPixels) + " pixels");
        if (limit.MaxSide > 0 && std::max(w, h) > limit.MaxSide)
          throw EInvalidGraphic("Cannot resize to " + std::to_string(w) + "x" + std::to_string(h) +
                                " pixels: " + limit.Types + " allows at most " +
                                std::to_string(limit.MaxSide) + " pixels a side");
        result = ResamplePicture(result, w, h, quality);
        break;
      }
    }
  }
  return result;
}

}  // namespace plumvex
