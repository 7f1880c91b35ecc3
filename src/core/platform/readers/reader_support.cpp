/*
 * Implements the helpers shared by the decoders: signature matching, size bounds checked before
 * allocation, resolution rounding, the black/white bitmap and throttled progress. TRowProgress
 * remembers the last percent it sent, so the callback hears only changes.
 */
#include "core/platform/readers/reader_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plumvex::readers {

bool StartsWith(std::span<const std::uint8_t> data, std::span<const std::uint8_t> magic) {
  return data.size() >= magic.size() &&
         std::memcmp(data.data(), magic.data(), magic.size()) == 0;
}

void CheckPictureSize(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0)
    Fail("invalid picture size " + std::to_string(width) + "x" + std::to_string(height));
  // Width and height are already positive here, so the unsigned casts keep their values.
  if (std::uint64_t(width) > kMaxPixels || std::uint64_t(height) > kMaxPixels ||
      std::uint64_t(width) * std::uint64_t(height) > kMaxPixels)
    Fail("picture too large: " + std::to_string(width) + "x" + std::to_string(height) +
         " pixels");
}

int RoundDpi(double dotsPerInch) {
  // The negated test also refuses NaN; 65535.5 and above would round past 65535.
  if (!(dotsPerInch > 0) || dotsPerInch >= 65535.5) return 0;
  return int(std::nearbyint(dotsPerInch));
}

TBitmap MakeBlackWhiteBitmap(int width, int height) {
  TBitmap bitmap(width, height, 1);
  bitmap.Palette() = {kBlack, kWhite};
  return bitmap;
}

// At least one row, so Update never divides by zero.
TRowProgress::TRowProgress(const TPercentProgress& callback, int rows)
    : callback_(callback), rows_(std::max(rows, 1)) {}

void TRowProgress::Update(std::int64_t rowsDone) {
  if (!callback_) return;
  // With 400 rows, rowsDone 3 gives 300 / 400 = 0 percent, so nothing new is sent until row 4; the
  // clamp keeps counts past the last row at 100.
  const int percent = int(std::clamp<std::int64_t>(rowsDone * 100 / rows_, 0, 100));
  if (percent == last_) return;
  last_ = percent;
  callback_(percent);
}

}  // namespace plumvex::readers
