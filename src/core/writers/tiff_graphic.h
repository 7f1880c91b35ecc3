#pragma once
// TTiffGraphic: an image buffer that saves itself as a single-image TIFF
// through libtiff. Callers create it, give it a size, format and resolution
// with NewImage, draw their picture onto its canvas, choose a compression and
// save it:
//
//   TTiffGraphic t;
//   t.NewImage(w, h, ifBlackWhite, nullptr, 300, 300);
//   work.Draw(t.Canvas(), {0, 0, w, h});   // a TPixelGraphic paints 1:1
//   t.SetCompression(tfcCcittG4);
//   t.SaveToFile(path);
//
// Errors: EEnvisionError for the buffer and validation, ETiffError for libtiff
// steps (tiff_errors.h), EFileError when the file cannot be written. The file
// is built in memory and written only once complete, so a failed save never
// truncates an existing file.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "core/platform/bitmap.h"
#include "core/platform/local_clock.h"
#include "core/writers/tiff_errors.h"

namespace plumvex {

// The kind of buffer NewImage creates.
enum TImageFormat : int {
  ifBlackWhite = 0,  // 1 bit, palette 0 = black, 1 = white
  ifGray16 = 1,      // 4 bits
  ifGray256 = 2,     // 8 bits
  ifColor16 = 3,     // 4 bits with a palette
  ifColor256 = 4,    // 8 bits with a palette
  ifTrueColor = 5,   // 24 bits, blue-green-red
};

// The compression a TIFF graphic is saved with.
enum TTiffCompression : int {
  tfcNone = 0,
  tfcPackbits = 1,
  tfcCcittG3_1D = 2,
  tfcCcittG3_2D = 3,
  tfcCcittG4 = 4,
  tfcZLib = 5,
  tfcJpeg = 6,
};

// Names used in messages ("True color", "CCITT Group 3, 1D" ...); "" outside the range.
std::string_view ImageFormatName(int format);
std::string_view TiffCompressionName(int compression);

// Whether SetCompression accepts `compression` for an image of `format`.
bool CompressionSupported(TImageFormat format, TTiffCompression compression);

// Pixels per metre for a resolution in dots per inch, and back, each rounded
// to nearest with halves to even; every dpi of 1..10000 survives the round trip.
int DpiToPelsPerMeter(int dpi);
int PelsPerMeterToDpi(int pelsPerMeter);

// "yyyy:mm:dd hh:nn:ss", 24-hour, whatever the user's locale.
std::string TiffDateTime(const std::tm& t);

// An image buffer with a compression choice that writes itself as a TIFF.
class TTiffGraphic {
 public:
  static constexpr int kDefaultRowsPerStrip = 16;

  TTiffGraphic() = default;

  // Discards any image and creates a zero-filled buffer. `palette` (may be
  // null) replaces the format's default colours (black/white for format 0,
  // grey ramps otherwise). Sets the default compression: CCITT Group 4 for
  // black and white, PackBits for the other formats.
  // Throws EEnvisionError "Internal error: Invalid image format" for a format
  // outside 0..5 and "CreateDibSection failed" for a size that cannot be made.
  void NewImage(int width, int height, int format, const std::vector<TColor>* palette,
                int xDpi, int yDpi);

  int Width() const { return canvas_.Width(); }
  int Height() const { return canvas_.Height(); }

  // Rows padded to 4 bytes, bottom-up, with the format's depth and palette.
  TBitmap& Canvas() { return canvas_; }
  const TBitmap& Canvas() const { return canvas_; }

  TTiffCompression Compression() const { return compression_; }
  // Throws EEnvisionError "%s compression not supported with %s images" when
  // the format does not allow `value`; Compression stays unchanged then.
  void SetCompression(int value);

  int RowsPerStrip() const { return rowsPerStrip_; }

  void SetClock(TLocalClock clock) { clock_ = std::move(clock); }

  // The ICC profile written as the ICC profile tag (34675); empty writes none.
  void SetIccProfile(std::vector<std::uint8_t> profile) { iccProfile_ = std::move(profile); }

  // The complete TIFF file (tags, strips, directory) built in memory. Throws
  // ETiffError for an image without pixels, and when libtiff refuses a step.
  std::vector<std::uint8_t> WriteTiffStream() const;
  // Writes WriteTiffStream() to `path`, creating or replacing the file.
  void SaveToFile(const std::filesystem::path& path) const;

 private:
  TBitmap canvas_;
  TImageFormat format_ = ifTrueColor;
  int xPelsPerMeter_ = 0, yPelsPerMeter_ = 0;
  TTiffCompression compression_ = tfcNone;
  int rowsPerStrip_ = kDefaultRowsPerStrip;
  TLocalClock clock_ = LocalTimeNow;
  std::vector<std::uint8_t> iccProfile_;
};

}  // namespace plumvex
