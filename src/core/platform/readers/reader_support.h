#pragma once
// Helpers every decoder shares: failing with a reason, bounding picture sizes
// before anything is allocated, and reporting row progress.
//
// Decoders throw EInvalidGraphic with the bare reason ("truncated data");
// ReadImage prefixes the file name, so the drivers never need it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/platform/bitmap.h"
#include "core/platform/errors.h"
#include "core/platform/progress.h"

namespace plumvex::readers {

[[noreturn]] inline void Fail(const std::string& reason) { throw EInvalidGraphic(reason); }

// True when `data` starts with `magic`.
bool StartsWith(std::span<const std::uint8_t> data, std::span<const std::uint8_t> magic);

// Refuses a zero or negative size and more than kMaxPixels pixels, before any
// buffer of that size exists.
void CheckPictureSize(std::int64_t width, std::int64_t height);

// Rounds a resolution to whole dots per inch; 0 for values that are not
// positive or do not fit a 16-bit field, since no writer could store them.
int RoundDpi(double dotsPerInch);

// A 1-bit bitmap whose palette is black (index 0) and white (index 1).
TBitmap MakeBlackWhiteBitmap(int width, int height);

// Reports percent done as rows are decoded, once per whole percent, so that a
// tall picture does not flood the callback.
class TRowProgress {
 public:
  TRowProgress(const TPercentProgress& callback, int rows);
  // `rowsDone` rows of `rows` are finished.
  void Update(std::int64_t rowsDone);

 private:
  const TPercentProgress& callback_;
  std::int64_t rows_;
  int last_ = -1;
};

}  // namespace plumvex::readers
