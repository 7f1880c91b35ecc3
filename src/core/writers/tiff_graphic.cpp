/*
 * Holds the table of image formats and the compressions each accepts, and the names used in
 * messages, together with the resolution and date helpers. It also holds TTiffGraphic's setup and
 * saving. NewImage builds the canvas with its depth and palette, stores the resolution in pixels
 * per metre and picks a default compression. SetCompression validates a choice against the same
 * table. SaveToFile passes the complete WriteTiffStream result to WriteFileReplacing, so the file
 * is touched only after the whole TIFF has been built.
 */
#include "core/writers/tiff_graphic.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/platform/errors.h"
#include "core/platform/file_replace.h"

namespace plumvex {
namespace {

// Metres per inch and inches per metre, as the resolution conversions use them.
constexpr double kInchesPerMetre = 39.370078740157480317;
constexpr double kMetresPerInch = 0.0254;

struct TFormatInfo {
  std::string_view Name;
  int BitsPerPixel;
  // The index is the TTiffCompression value; the column order in the table below matches values 0
  // through 6.
  std::array<bool, 7> Accepts;  // by TTiffCompression
};

// Accepted compressions: CCITT only for 1-bit images; JPEG only for
// continuous-tone images (greys and true colour).
//                                     None   Pack   G3-1D  G3-2D  G4     ZLib  JPEG
constexpr std::array<TFormatInfo, 6> kFormats{{
    {"Black and white", 1, {true, true, true, true, true, true, false}},
    {"16 shades of gray", 4, {true, true, false, false, false, true, false}},
    {"256 shades of gray", 8, {true, true, false, false, false, true, true}},
    {"16 color", 4, {true, true, false, false, false, true, false}},
    {"256 color", 8, {true, true, false, false, false, true, false}},
    {"True color", 24, {true, true, false, false, false, true, true}},
}};

constexpr std::array<std::string_view, 7> kCompressionNames{
    "None", "Packbits", "CCITT Group 3, 1D", "CCITT Group 3, 2D", "CCITT Group 4", "ZLib", "JPEG"};

int RoundToInt(double v) {
  const double r = std::nearbyint(v);  // the default rounding mode: halves to even
  // Written as a negated comparison so that a NaN also lands here and becomes the minimum.
  if (!(r > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return int(r);
}

// Grey ramp of 2^bits entries, the default colours of the grey formats.
std::vector<TColor> GreyRamp(int bits) {
  const int count = 1 << bits;
  std::vector<TColor> ramp;
  for (int i = 0; i < count; ++i) {
    // For 4 bits: count is 16 and i * 255 / 15 = i * 17, giving 0, 17, ..., 255. Black and white
    // never reaches this function, so count - 1 is never 0.
    const auto v = std::uint8_t(i * 255 / (count - 1));
    ramp.push_back(RGB(v, v, v));
  }
  return ramp;
}

}  // namespace

std::string_view ImageFormatName(int format) {
  // An out-of-range format yields "", so a message still formats.
  return format >= 0 && format < int(kFormats.size()) ? kFormats[format].Name : "";
}

std::string_view TiffCompressionName(int compression) {
  return compression >= 0 && compression < int(kCompressionNames.size())
             ? kCompressionNames[compression]
             : "";
}

bool CompressionSupported(TImageFormat format, TTiffCompression compression) {
  // The range checks come before indexing, so a bad value never reads outside either array.
  return format >= 0 && format < int(kFormats.size()) && compression >= 0 &&
         compression < int(kCompressionNames.size()) && kFormats[format].Accepts[compression];
}

// Example: 72 dpi * 39.3700787 = 2834.65, which rounds to 2835; back through PelsPerMeterToDpi,
// 2835 * 0.0254 = 72.009, which rounds to 72.
int DpiToPelsPerMeter(int dpi) { return RoundToInt(dpi * kInchesPerMetre); }
int PelsPerMeterToDpi(int pelsPerMeter) { return RoundToInt(pelsPerMeter * kMetresPerInch); }

std::string TiffDateTime(const std::tm& t) {
  char text[64];
  // std::tm counts years from 1900 and months from 0.
  std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

void TTiffGraphic::NewImage(int width, int height, int format, const std::vector<TColor>* palette,
                            int xDpi, int yDpi) {
  if (format < 0 || format >= int(kFormats.size()))
    throw EEnvisionError("Internal error: Invalid image format");
  const int bits = kFormats[format].BitsPerPixel;
  TBitmap canvas;
  try {
    // A size TBitmap refuses is turned into the buffer error this class documents.
    canvas = TBitmap(width, height, bits);
  } catch (const EInvalidGraphic&) {
    throw EEnvisionError("CreateDibSection failed");
  }
  if (bits < 24) {
    std::vector<TColor> colours = format == ifBlackWhite ? std::vector<TColor>{kBlack, kWhite}
                                                         : GreyRamp(bits);
    // A shorter palette leaves the remaining default colours in place; entries beyond the format's
    // count are ignored.
    if (palette)
      for (std::size_t i = 0; i < colours.size() && i < palette->size(); ++i)
        colours[i] = (*palette)[i];
    canvas.Palette() = std::move(colours);
  }
  canvas_ = std::move(canvas);
  format_ = TImageFormat(format);
  xPelsPerMeter_ = DpiToPelsPerMeter(xDpi);
  yPelsPerMeter_ = DpiToPelsPerMeter(yDpi);
  // rowsPerStrip_, clock_ and iccProfile_ are not reset here and carry over from earlier calls.
  compression_ = format_ == ifBlackWhite ? tfcCcittG4 : tfcPackbits;
}

void TTiffGraphic::SetCompression(int value) {
  if (value < 0 || value >= int(kCompressionNames.size()) ||
      !CompressionSupported(format_, TTiffCompression(value))) {
    char message[160];
    // An out-of-range value prints an empty compression name; snprintf truncates anything longer
    // than the buffer.
    std::snprintf(message, sizeof message, "%s compression not supported with %s images",
                  std::string(TiffCompressionName(value)).c_str(),
                  std::string(ImageFormatName(format_)).c_str());
    throw EEnvisionError(message);
  }
  compression_ = TTiffCompression(value);
}

void TTiffGraphic::SaveToFile(const std::filesystem::path& path) const {
  // WriteTiffStream finishes, or throws, before the file is opened.
  WriteFileReplacing(path, WriteTiffStream());
}

}  // namespace plumvex
