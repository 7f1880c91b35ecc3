#pragma once
// The arithmetic of the change-size dialog, without widgets: the two size
// texts, the units, the resolution, aspect-ratio linking and the pixel sizes
// they stand for. The dialog window is a thin view that forwards each control
// event to the handler of the same name here and shows the texts back.
#include <optional>
#include <string>

namespace plumvex {

// The dialog's remembered settings (settings keys U_width, U_height,
// U_resolution, R_resolution, R_quality).
struct TChangeSizeSettings {
  int U_width = 0;       // 0 "pixels", 1 "inches", 2 "cm"
  int U_height = 0;      // mirrors U_width
  int U_resolution = 0;  // 0 "pixels/inch", 1 "pixels/cm"
  int R_resolution = 72; // 1..100000
  int R_quality = 0;     // 0 "Normal", 1 "High"
};

constexpr int kMinResolution = 1;
constexpr int kMaxResolution = 100000;

// The user's number separators (UTF-8): the decimal point and the thousands
// separator of their locale. The window passes its locale's; the defaults are
// the C locale's.
struct TNumberSeparators {
  std::string DecimalPoint = ".";
  std::string GroupSeparator = ",";
};

// The three-decimal text of a number: Round(v × 1000) × 0.001, ties to even,
// in its shortest form with up to 15 significant digits ("13.889", "7.5",
// "376"), written with the user's decimal point.
std::string ThreeDecimalText(long double value, const TNumberSeparators& separators = {});

// Reads a number as the dialog does, with the user's separators: optional
// blanks around it, sign, thousands separators between groups of three digits
// in the whole part ("1,000"), the decimal point, an exponent. Nothing for
// anything else: a thousands separator is never taken for a decimal point, so
// "1,5" in a locale that writes 1.5 is not a number (and neither are infinities).
std::optional<long double> ReadNumber(const std::string& text,
                                      const TNumberSeparators& separators = {});

// TChangeSizeModel: state and rules of the change-size dialog.
class TChangeSizeModel {
 public:
  explicit TChangeSizeModel(const TChangeSizeSettings& settings = {},
                            TNumberSeparators separators = {});

  // Opening the dialog on a picture of `width` × `height` pixels: fills the
  // texts and FNewWidth/FNewHeight, computes the aspect ratio, checks the box.
  void Open(int width, int height);

  // ---- Control events ----
  void Edit1Change(const std::string& text);  // width typed
  void Edit2Change(const std::string& text);  // height typed
  // Leaving a box: normalises its text, or returns the message
  // "Invalid number: <trimmed text>" and leaves the text as it is. Every
  // exit with such a text answers so, also the second one with the same text.
  std::optional<std::string> Edit1Exit();
  std::optional<std::string> Edit2Exit();
  void Box1Change(int unit);
  void Box2Change(int unit);
  void Box3Change(int resolutionUnit);
  void Box4Change(int quality);
  void SpinEdit1Change(int resolution);
  void CBox1Change(bool keepAspectRatio) { keepAspect_ = keepAspectRatio; }
  // OK: the pixel sizes of both texts. Returns an error message (and keeps
  // the dialog open) when a text is not a number ("Invalid number: ", as on
  // leaving the box) or the size is beyond what a picture may hold.
  // `badBox` (when given) receives 1 or 2 for the box whose text is not a number.
  std::optional<std::string> Button1Click(int* badBox = nullptr);
  // Cancel or Esc: 0 by 0, the picture is not resized.
  void Button2Click();

  // ---- What the view shows and the caller reads ----
  const std::string& WidthText() const { return widthText_; }
  const std::string& HeightText() const { return heightText_; }
  bool KeepAspectRatio() const { return keepAspect_; }
  const TChangeSizeSettings& Settings() const { return settings_; }

  // The result in pixels; 0 (or less) means "do not resize".
  int FNewWidth = 0;
  int FNewHeight = 0;

 private:
  // Pixels of a text in the unit of the width box; nothing when not a number
  // or beyond the integer range.
  std::optional<int> TextToPixels(const std::string& text) const;
  std::string PixelsToText(int pixels) const;
  // The text of a linked size `value` (in the unit shown) and its pixels.
  std::string LinkedText(float value) const;
  void RefreshTexts();
  void RecomputeFromTexts();
  std::optional<std::string> ExitBox(std::string& text);

  TChangeSizeSettings settings_;
  TNumberSeparators separators_;
  std::string widthText_ = "0";
  std::string heightText_ = "0";
  long double aspectRatio_ = 0;
  bool keepAspect_ = true;
};

}  // namespace plumvex
