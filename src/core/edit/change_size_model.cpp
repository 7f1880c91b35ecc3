/*
 * Converts typed size texts to pixel sizes and back for the change-size dialog, reading and
 * writing numbers with the user's separators. The two texts drive edits: typing parses a box and,
 * while linking is on, writes the other box from aspectRatio_. A unit change keeps the pixel sizes
 * and rewrites the texts, while a resolution change keeps the texts and recomputes the pixels.
 * Open must run first to set the texts and the ratio, and Button1Click commits
 * FNewWidth/FNewHeight.
 */
#include "core/edit/change_size_model.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

#include "core/platform/bitmap.h"
#include "core/platform/ui_text.h"

namespace plumvex {

namespace {

// Codes of settings_.U_width; the remaining code, 2, is centimetres and takes the last branch of
// each unit choice.
constexpr int kPixels = 0;
constexpr int kInches = 1;

// Inch and centimetre factors per resolution unit, as single-precision values
// (2.54f is 2.5399999618530273); the sums around them run in long double.
float InchFactor(int resolutionUnit) { return resolutionUnit == 0 ? 1.0f : 0.39370078f; }
// With pixels/inch (0), inches need factor 1 and centimetres 2.54; with pixels/cm (1), centimetres
// need 1 and inches 0.3937 per centimetre.
float CentimetreFactor(int resolutionUnit) { return resolutionUnit == 0 ? 2.54f : 1.0f; }

// Round to the nearest integer, halves to the even neighbour (the default
// floating-point rounding mode).
long double RoundEven(long double v) { return std::nearbyintl(v); }

// Shortest decimal text with up to 15 significant digits, written with the
// user's decimal point (to_chars, unlike printf, ignores the C locale).
std::string ShortestText(long double v, const TNumberSeparators& separators) {
  // A negative value that rounded to zero, such as -0.0001 giving -0, becomes +0 here.
  if (v == 0) v = 0;  // no "-0"
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v,
                                          std::chars_format::general, 15);
  // If to_chars fails, the text is empty.
  std::string text(buffer, error == std::errc() ? end : buffer);
  // to_chars always writes '.', and the locale's point may be several bytes long.
  if (const auto dot = text.find('.'); dot != std::string::npos)
    text.replace(dot, 1, separators.DecimalPoint);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Separators that users type as a plain blank: the non-breaking spaces some
// locales group thousands with.
bool GroupsWithSpace(const std::string& group) {
  // The input is UTF-8, so these are the encodings of U+00A0 and U+202F. Trim still strips only
  // plain blanks and tabs.
  return group == "\u00a0" || group == "\u202f";
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<int> ToInt(long double v) {
  // The cast is done only in range, because converting an out-of-range floating value to int is
  // undefined.
  if (!std::isfinite(v) || v > INT_MAX || v < INT_MIN) return std::nullopt;
  return int(v);
}

// A number as single precision; nothing when it does not fit.
std::optional<float> ToSingle(long double v) {
  if (std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return float(v);
}

}  // namespace

std::string ThreeDecimalText(long double value, const TNumberSeparators& separators) {
  // For example, 1.38888 gives 1388.88, which rounds to 1389 and is written as "1.389".
  return ShortestText(RoundEven(value * 1000) * 0.001L, separators);
}

std::optional<long double> ReadNumber(const std::string& text,
                                      const TNumberSeparators& separators) {
  const std::string s = Trim(text);
  // An empty decimal point falls back to "."; an empty group separator turns grouping off, because
  // at() never matches an empty mark.
  const std::string& point = separators.DecimalPoint.empty() ? std::string(".")
                                                             : separators.DecimalPoint;
  const std::string& group = separators.GroupSeparator;
  // The text rewritten in the C form that from_chars reads: sign, digits,
  // ".", digits, exponent.
  std::string plain;
  std::size_t i = 0;
  auto at = [&](const std::string& mark) {
    return !mark.empty() && s.compare(i, mark.size(), mark) == 0;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') plain += '-';
    ++i;
  }
  // The whole part; after a thousands separator come exactly three digits.
  int groupDigits = 0;  // digits since the last separator
  bool grouped = false;
  bool wholeDigits = false;
  while (i < s.size()) {
    if (IsDigit(s[i])) {
      plain += s[i++];
      ++groupDigits;
      wholeDigits = true;
    } else if (at(group) || (s[i] == ' ' && GroupsWithSpace(group))) {
      // The first group may hold 1 to 3 digits and every later group exactly 3. "1234,567" and
      // ",5" fail here.
      if (groupDigits == 0 || (grouped ? groupDigits != 3 : groupDigits > 3)) return std::nullopt;
      i += s[i] == ' ' ? 1 : group.size();
      grouped = true;
      groupDigits = 0;
    } else {
      break;
    }
  }
  // The last group must also be complete, so "1,23" fails.
  if (grouped && groupDigits != 3) return std::nullopt;
  bool fractionDigits = false;
  if (at(point)) {
    i += point.size();
    plain += '.';
    while (i < s.size() && IsDigit(s[i])) {
      plain += s[i++];
      fractionDigits = true;
    }
  }
  // A bare sign or a lone point is rejected, but "5." and ".5" are read.
  if (!wholeDigits && !fractionDigits) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    plain += s[i++];
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
    // An exponent needs digits, so "1e" and "1e+" fail.
    if (i == s.size() || !IsDigit(s[i])) return std::nullopt;
    while (i < s.size() && IsDigit(s[i])) plain += s[i++];
  }
  // Trailing text such as "12px" rejects the whole number.
  if (i != s.size()) return std::nullopt;
  long double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // Out-of-range input such as "1e99999" is rejected here.
  if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

TChangeSizeModel::TChangeSizeModel(const TChangeSizeSettings& settings,
                                   TNumberSeparators separators)
    : settings_(settings), separators_(std::move(separators)) {
  // Both boxes share one unit, so the height unit copies the width unit.
  settings_.U_width = std::clamp(settings_.U_width, 0, 2);
  settings_.U_height = settings_.U_width;
  settings_.U_resolution = std::clamp(settings_.U_resolution, 0, 1);
  settings_.R_resolution = std::clamp(settings_.R_resolution, kMinResolution, kMaxResolution);
  settings_.R_quality = std::clamp(settings_.R_quality, 0, 1);
}

std::optional<int> TChangeSizeModel::TextToPixels(const std::string& text) const {
  const std::optional<long double> v = ReadNumber(text, separators_);
  if (!v) return std::nullopt;
  // In pixels, the typed value is only rounded: "12.5" gives 12 (ties go to even).
  if (settings_.U_width == kPixels) return ToInt(RoundEven(*v));
  // Other units pass through single precision first, as the linked texts do.
  const std::optional<float> single = ToSingle(*v);
  if (!single) return std::nullopt;
  const float factor = settings_.U_width == kInches ? InchFactor(settings_.U_resolution)
                                                    : CentimetreFactor(settings_.U_resolution);
  // pixels = resolution × value / factor. At 72 pixels/inch in inches, "1.389" gives 72 × 1.389 =
  // 100.008, which rounds to 100.
  return ToInt(RoundEven(settings_.R_resolution * static_cast<long double>(*single) / factor));
}

std::string TChangeSizeModel::PixelsToText(int pixels) const {
  if (settings_.U_width == kPixels) return std::to_string(pixels);
  const float factor = settings_.U_width == kInches ? InchFactor(settings_.U_resolution)
                                                    : CentimetreFactor(settings_.U_resolution);
  // The inverse, kept to three decimals. At 72 pixels/inch in centimetres, 100 px gives 1000 ×
  // 2.54 × 100 / 72 = 3527.8, rounded to 3528, shown as "3.528".
  return ShortestText(RoundEven(1000 * static_cast<long double>(factor) * pixels /
                                settings_.R_resolution) * 0.001L, separators_);
}

std::string TChangeSizeModel::LinkedText(float value) const {
  if (settings_.U_width == kPixels) {
    const std::optional<int> px = ToInt(RoundEven(value));
    // An empty text beyond the int range makes the callers show "0".
    return px ? std::to_string(*px) : std::string();
  }
  return ThreeDecimalText(value, separators_);
}

void TChangeSizeModel::RefreshTexts() {
  widthText_ = PixelsToText(FNewWidth);
  heightText_ = PixelsToText(FNewHeight);
}

void TChangeSizeModel::RecomputeFromTexts() {
  // A text that cannot be read leaves its old pixel size.
  if (const auto w = TextToPixels(widthText_)) FNewWidth = *w;
  if (const auto h = TextToPixels(heightText_)) FNewHeight = *h;
}

void TChangeSizeModel::Open(int width, int height) {
  // Linking is off while the texts are filled and is switched on at the end, whatever CBox1Change
  // set before.
  keepAspect_ = false;
  FNewWidth = width;
  FNewHeight = height;
  RefreshTexts();
  settings_.U_height = settings_.U_width;
  // This reparses the fresh texts, so in inches or centimetres the pixel sizes become the
  // round-trip values of the three-decimal texts.
  SpinEdit1Change(settings_.R_resolution);
  // The ratio is width / height, taken after that round trip. A zero height gives 0, and then
  // typing a width shows "0" as the height.
  aspectRatio_ = FNewHeight != 0 ? static_cast<long double>(FNewWidth) / FNewHeight : 0;
  keepAspect_ = true;
}

void TChangeSizeModel::Edit1Change(const std::string& text) {
  widthText_ = text;
  const std::optional<long double> read = ReadNumber(text, separators_);
  if (!read) return;
  const std::optional<float> w = ToSingle(*read);
  if (!w) return;
  // The width in pixels changes only when the text fits the int range. A failure leaves the old
  // value, but the text is still stored.
  if (const auto px = TextToPixels(text)) FNewWidth = *px;
  if (!keepAspect_) return;
  // The height box follows; a failure (no ratio, a size beyond range) shows "0".
  std::optional<int> heightPixels;
  std::string linked;
  if (aspectRatio_ != 0) {
    // height = width / ratio to three decimals. With ratio 1.5 and a typed width of 100 pixels,
    // that is 66.667, and LinkedText shows "67".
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
  const std::optional<long double> read = ReadNumber(text, separators_);
  if (!read) return;
  const std::optional<float> h = ToSingle(*read);
  if (!h) return;
  if (const auto px = TextToPixels(text)) FNewHeight = *px;
  if (!keepAspect_) return;
  std::optional<int> widthPixels;
  std::string linked;
  // width = ratio × height. A zero ratio yields "0" by itself.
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
  const std::optional<long double> v = ReadNumber(text, separators_);
  const std::optional<float> single = v ? ToSingle(*v) : std::nullopt;
  // The message shows the trimmed text, and the box keeps what was typed.
  if (!single) return FillIn(LocalText("Dialog", "Invalid number: %1"), {Trim(text)});
  // For example, "1,000" becomes "1000" and " 2.50 " becomes "2.5".
  text = ThreeDecimalText(*single, separators_);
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
  // A unit change on either box sets both units and rewrites the texts from the current pixel
  // sizes.
  settings_.U_width = settings_.U_height = std::clamp(unit, 0, 2);
  RefreshTexts();
}

void TChangeSizeModel::Box2Change(int unit) { Box1Change(unit); }

void TChangeSizeModel::Box3Change(int resolutionUnit) {
  settings_.U_resolution = std::clamp(resolutionUnit, 0, 1);
  RefreshTexts();
}

// The quality is only stored for the caller.
void TChangeSizeModel::Box4Change(int quality) { settings_.R_quality = std::clamp(quality, 0, 1); }

void TChangeSizeModel::SpinEdit1Change(int resolution) {
  // The clamp matches the constructor, so a resolution of 0 becomes 1 and never divides by zero.
  settings_.R_resolution = std::clamp(resolution, kMinResolution, kMaxResolution);
  RecomputeFromTexts();
}

std::optional<std::string> TChangeSizeModel::Button1Click(int* badBox) {
  const std::optional<int> w = TextToPixels(widthText_);
  if (!w) {
    if (badBox) *badBox = 1;
    // The width is checked first, so when both texts are bad only box 1 is reported.
    return FillIn(LocalText("Dialog", "Invalid number: %1"), {Trim(widthText_)});
  }
  const std::optional<int> h = TextToPixels(heightText_);
  if (!h) {
    if (badBox) *badBox = 2;
    return FillIn(LocalText("Dialog", "Invalid number: %1"), {Trim(heightText_)});
  }
  // A typing slip such as 100000 x 100000 would ask for tens of gigabytes.
  if (*w > 0 && *h > 0 && std::uint64_t(*w) * std::uint64_t(*h) > kMaxPixels)
    return FillIn(LocalText("Dialog", "The new size of %1 x %2 pixels is too large: a picture may have at "
                                      "most %3 pixels."),
                  {std::to_string(*w), std::to_string(*h), std::to_string(kMaxPixels)});
  // The result is set only on success; after an error the earlier values stay.
  FNewWidth = *w;
  FNewHeight = *h;
  return std::nullopt;
}

void TChangeSizeModel::Button2Click() {
  // A zero size tells the caller not to resize.
  FNewWidth = 0;
  FNewHeight = 0;
}

}  // namespace plumvex
