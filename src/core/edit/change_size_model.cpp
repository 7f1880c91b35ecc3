#include "core/edit/change_size_model.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/platform/bitmap.h"

namespace plumvex {

namespace {

constexpr int kPixels = 0;
constexpr int kInches = 1;

// Inch and centimetre factors per resolution unit, as single-precision values
// (2.54f is 2.5399999618530273); the sums around them run in long double.
float InchFactor(int resolutionUnit) { return resolutionUnit == 0 ? 1.0f : 0.39370078f; }
float CentimetreFactor(int resolutionUnit) { return resolutionUnit == 0 ? 2.54f : 1.0f; }

// Round to the nearest integer, halves to the even neighbour (the default
// floating-point rounding mode).
long double RoundEven(long double v) { return std::nearbyintl(v); }

// Shortest decimal text with up to 15 significant digits.
std::string ShortestText(long double v) {
  if (v == 0) v = 0;  // no "-0"
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15Lg", v);
  return buffer;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<int> ToInt(long double v) {
  if (!std::isfinite(v) || v > INT_MAX || v < INT_MIN) return std::nullopt;
  return int(v);
}

// A number as single precision; nothing when it does not fit.
std::optional<float> ToSingle(long double v) {
  if (std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return float(v);
}

}  // namespace

std::string ThreeDecimalText(long double value) { return ShortestText(RoundEven(value * 1000) * 0.001L); }

std::optional<long double> ReadNumber(const std::string& text) {
  std::string s = Trim(text);
  if (s.empty()) return std::nullopt;
  // Either decimal separator, as users type it.
  if (s.find('.') == std::string::npos) std::replace(s.begin(), s.end(), ',', '.');
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' ||
          c == 'e' || c == 'E'))
      return std::nullopt;
  const char* begin = s.data();
  if (*begin == '+') ++begin;
  long double value = 0;
  const auto [end, error] = std::from_chars(begin, s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

TChangeSizeModel::TChangeSizeModel(const TChangeSizeSettings& settings) : settings_(settings) {
  settings_.U_width = std::clamp(settings_.U_width, 0, 2);
  settings_.U_height = settings_.U_width;
  settings_.U_resolution = std::clamp(settings_.U_resolution, 0, 1);
  settings_.R_resolution = std::clamp(settings_.R_resolution, kMinResolution, kMaxResolution);
  settings_.R_quality = std::clamp(settings_.R_quality, 0, 1);
}

std::optional<int> TChangeSizeModel::TextToPixels(const std::string& text) const {
  const std::optional<long double> v = ReadNumber(text);
  if (!v) return std::nullopt;
  if (settings_.U_width == kPixels) return ToInt(RoundEven(*v));
  const std::optional<float> single = ToSingle(*v);
  if (!single) return std::nullopt;
  const float factor = settings_.U_width == kInches ? InchFactor(settings_.U_resolution)
                                                    : CentimetreFactor(settings_.U_resolution);
  return ToInt(RoundEven(settings_.R_resolution * static_cast<long double>(*single) / factor));
}

std::string TChangeSizeModel::PixelsToText(int pixels) const {
  if (settings_.U_width == kPixels) return std::to_string(pixels);
  const float factor = settings_.U_width == kInches ? InchFactor(settings_.U_resolution)
                                                    : CentimetreFactor(settings_.U_resolution);
  return ShortestText(RoundEven(1000 * static_cast<long double>(factor) * pixels /
                                settings_.R_resolution) * 0.001L);
}

std::string TChangeSizeModel::LinkedText(float value) const {
  if (settings_.U_width == kPixels) {
    const std::optional<int> px = ToInt(RoundEven(value));
    return px ? std::to_string(*px) : std::string();
  }
  return ThreeDecimalText(value);
}

void TChangeSizeModel::RefreshTexts() {
  widthText_ = PixelsToText(FNewWidth);
  heightText_ = PixelsToText(FNewHeight);
}

void TChangeSizeModel::RecomputeFromTexts() {
  if (const auto w = TextToPixels(widthText_)) FNewWidth = *w;
  if (const auto h = TextToPixels(heightText_)) FNewHeight = *h;
}

void TChangeSizeModel::Open(int width, int height) {
  keepAspect_ = false;
  FNewWidth = width;
  FNewHeight = height;
  RefreshTexts();
  settings_.U_height = settings_.U_width;
  SpinEdit1Change(settings_.R_resolution);
  aspectRatio_ = FNewHeight != 0 ? static_cast<long double>(FNewWidth) / FNewHeight : 0;
  keepAspect_ = true;
}

void TChangeSizeModel::Edit1Change(const std::string& text) {
  widthText_ = text;
  const std::optional<long double> read = ReadNumber(text);
  if (!read) return;
  const std::optional<float> w = ToSingle(*read);
  if (!w) return;
  if (const auto px = TextToPixels(text)) FNewWidth = *px;
  if (!keepAspect_) return;
  // The height box follows; a failure (no ratio, a size beyond range) shows "0".
  std::optional<int> heightPixels;
  std::string linked;
  if (aspectRatio_ != 0) {
    const std::optional<float> h = ToSingle(RoundEven(*w * 1000.0L / aspectRatio_) * 0.001L);
    if (h) linked = LinkedText(*h);
    if (!linked.empty()) heightPixels = TextToPixels(linked);
  }
  if (!heightPixels) {
    heightText_ = "0";
    return;
  }
  heightText_ = linked;
  FNewHeight = *heightPixels;
}

void TChangeSizeModel::Edit2Change(const std::string& text) {
  heightText_ = text;
  const std::optional<long double> read = ReadNumber(text);
  if (!read) return;
  const std::optional<float> h = ToSingle(*read);
  if (!h) return;
  if (const auto px = TextToPixels(text)) FNewHeight = *px;
  if (!keepAspect_) return;
  std::optional<int> widthPixels;
  std::string linked;
  const std::optional<float> w = ToSingle(RoundEven(aspectRatio_ * *h * 1000.0L) * 0.001L);
  if (w) linked = LinkedText(*w);
  if (!linked.empty()) widthPixels = TextToPixels(linked);
  if (!widthPixels) {
    widthText_ = "0";
    return;
  }
  widthText_ = linked;
  FNewWidth = *widthPixels;
}

std::optional<std::string> TChangeSizeModel::ExitBox(std::string& text) {
  const std::optional<long double> v = ReadNumber(text);
  const std::optional<float> single = v ? ToSingle(*v) : std::nullopt;
  if (!single) return "Invalid number: " + Trim(text);
  text = ThreeDecimalText(*single);
  return std::nullopt;
}

std::optional<std::string> TChangeSizeModel::Edit1Exit() {
  std::string text = widthText_;
  if (auto error = ExitBox(text)) return error;
  // Rewriting the box is a change like typing: the other box follows.
  if (text != widthText_) Edit1Change(text);
  return std::nullopt;
}

std::optional<std::string> TChangeSizeModel::Edit2Exit() {
  std::string text = heightText_;
  if (auto error = ExitBox(text)) return error;
  if (text != heightText_) Edit2Change(text);
  return std::nullopt;
}

void TChangeSizeModel::Box1Change(int unit) {
  settings_.U_width = settings_.U_height = std::clamp(unit, 0, 2);
  RefreshTexts();
}

void TChangeSizeModel::Box2Change(int unit) { Box1Change(unit); }

void TChangeSizeModel::Box3Change(int resolutionUnit) {
  settings_.U_resolution = std::clamp(resolutionUnit, 0, 1);
  RefreshTexts();
}

void TChangeSizeModel::Box4Change(int quality) { settings_.R_quality = std::clamp(quality, 0, 1); }

void TChangeSizeModel::SpinEdit1Change(int resolution) {
  settings_.R_resolution = std::clamp(resolution, kMinResolution, kMaxResolution);
  RecomputeFromTexts();
}

std::optional<std::string> TChangeSizeModel::Button1Click() {
  const std::optional<int> w = TextToPixels(widthText_);
  if (!w) return "'" + Trim(widthText_) + "' is not a valid number";
  const std::optional<int> h = TextToPixels(heightText_);
  if (!h) return "'" + Trim(heightText_) + "' is not a valid number";
  // A typing slip such as 100000 x 100000 would ask for tens of gigabytes.
  if (*w > 0 && *h > 0 && std::uint64_t(*w) * std::uint64_t(*h) > kMaxPixels)
    return "The new size of " + std::to_string(*w) + " x " + std::to_string(*h) +
           " pixels is too large: a picture may have at most " + std::to_string(kMaxPixels) +
           " pixels.";
  FNewWidth = *w;
  FNewHeight = *h;
  return std::nullopt;
}

void TChangeSizeModel::Button2Click() {
  FNewWidth = 0;
  FNewHeight = 0;
}

}  // namespace plumvex
