#include "core/quality/quality_figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/ui_text.h"
#include "core/quality/ssim_window.h"
#include "core/quality/vector_clones.h"

namespace plumvex {
namespace {

// Hands out rows of a bitmap as blue-green-red triples: a 24-bit row as it is
// stored, a palette row expanded through its colour table into a scratch row.
class TBgrRows {
 public:
  explicit TBgrRows(const TBitmap& bitmap) : bitmap_(bitmap) {
    if (bitmap.BitsPerPixel() == 24) return;
    scratch_.resize(std::size_t(bitmap.Width()) * 3);
    // Indices past the table give black, as everywhere else in the program.
    const auto& palette = bitmap.Palette();
    const int entries = 1 << bitmap.BitsPerPixel();
    table_.assign(std::size_t(entries) * 3, 0);
    for (int i = 0; i < entries && i < int(palette.size()); ++i) {
      table_[3 * i + 0] = GetBValue(palette[i]);
      table_[3 * i + 1] = GetGValue(palette[i]);
      table_[3 * i + 2] = GetRValue(palette[i]);
    }
  }

  int Width() const { return bitmap_.Width(); }
  int Height() const { return bitmap_.Height(); }

  const std::uint8_t* Row(int y) {
    const std::uint8_t* src = bitmap_.Row(y);
    const int bits = bitmap_.BitsPerPixel();
    if (bits == 24) return src;
    const int w = bitmap_.Width();
    std::uint8_t* out = scratch_.data();
    for (int x = 0; x < w; ++x) {
      int index;
      if (bits == 8) index = src[x];
      else if (bits == 4) index = (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4);
      else index = (src[x >> 3] >> (7 - (x & 7))) & 1;
      const std::uint8_t* c = &table_[3 * std::size_t(index)];
      out[3 * x + 0] = c[0];
      out[3 * x + 1] = c[1];
      out[3 * x + 2] = c[2];
    }
    return out;
  }

 private:
  const TBitmap& bitmap_;
  std::vector<std::uint8_t> scratch_;
  std::vector<std::uint8_t> table_;  // B, G, R per palette index
};

// Luma of one BGR row.
PLUMVEX_VECTOR_CLONES
void LumaRow(const std::uint8_t* bgr, int width, float* luma) {
  for (int x = 0; x < width; ++x)
    luma[x] = 0.299f * bgr[3 * x + 2] + 0.587f * bgr[3 * x + 1] + 0.114f * bgr[3 * x + 0];
}

// Sum of squared differences of n samples, at most 65536 of them, so that
// the sum fits 32 bits (65536 * 255^2 < 2^32) and the loop runs in vector
// lanes of 32-bit sums.
PLUMVEX_VECTOR_CLONES
std::uint32_t SquaredErrorBlock(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b,
                                int n) {
  std::uint32_t sum = 0;
  for (int i = 0; i < n; ++i) {
    const int d = int(a[i]) - int(b[i]);
    sum += std::uint32_t(d * d);
  }
  return sum;
}

// Sum of squared differences of two BGR rows.
std::uint64_t SquaredError(const std::uint8_t* a, const std::uint8_t* b, int width) {
  constexpr int kBlock = 65536;
  std::uint64_t sum = 0;
  const std::size_t samples = std::size_t(3) * std::size_t(width);
  for (std::size_t i = 0; i < samples; i += kBlock)
    sum += SquaredErrorBlock(a + i, b + i, int(std::min<std::size_t>(kBlock, samples - i)));
  return sum;
}

// Index of sample i of an axis of n samples, mirrored at both edges with the
// edge sample repeated (d c b a | a b c d | d c b a ...).
int Mirror(int i, int n) {
  const int period = 2 * n;
  i %= period;
  if (i < 0) i += period;
  return i < n ? i : period - 1 - i;
}

// SSIM of pictures too small for one whole window: both luma planes are
// mirrored out by the window's radius on every side, so that each pixel is
// the centre of one window.
double SmallPictureSsim(const std::vector<float>& a, const std::vector<float>& b, int w,
                        int h) {
  constexpr int r = TSsimWindow::kRadius;
  const int pw = w + 2 * r;
  TSsimWindow window(pw);
  std::vector<float> ra(pw), rb(pw);
  for (int py = 0; py < h + 2 * r; ++py) {
    const int y = Mirror(py - r, h);
    for (int px = 0; px < pw; ++px) {
      const int x = Mirror(px - r, w);
      ra[px] = a[std::size_t(y) * w + x];
      rb[px] = b[std::size_t(y) * w + x];
    }
    window.AddRows(ra.data(), rb.data());
  }
  return window.MeanSsim();
}

// Rows between two looks at the stop flag: a few milliseconds of work.
constexpr int kRowsPerStopCheck = 64;

std::optional<TQualityFigures> Measure(const TBitmap& original, const TBitmap& result,
                                       const std::atomic<bool>* stop) {
  TBgrRows rowsB(result);
  if (original.Empty() || rowsB.Width() <= 0 || rowsB.Height() <= 0)
    throw EInvalidGraphic("Cannot measure the quality of an empty picture");
  if (original.Width() != rowsB.Width() || original.Height() != rowsB.Height())
    throw EInvalidGraphic("Cannot compare pictures of different sizes (" +
                          std::to_string(original.Width()) + "x" +
                          std::to_string(original.Height()) + " and " +
                          std::to_string(rowsB.Width()) + "x" +
                          std::to_string(rowsB.Height()) + " pixels)");

  const int w = original.Width(), h = original.Height();
  const bool small = w < TSsimWindow::kTaps || h < TSsimWindow::kTaps;
  TBgrRows rowsA(original);
  TSsimWindow window(small ? 0 : w);
  std::vector<float> lumaA(std::size_t(w) * (small ? h : 1));
  std::vector<float> lumaB(lumaA.size());
  std::uint64_t squaredError = 0;
  for (int y = 0; y < h; ++y) {
    if (stop && y % kRowsPerStopCheck == 0 && stop->load(std::memory_order_relaxed)) return {};
    const std::uint8_t* a = rowsA.Row(y);
    const std::uint8_t* b = rowsB.Row(y);
    squaredError += SquaredError(a, b, w);
    float* la = lumaA.data() + (small ? std::size_t(y) * w : 0);
    float* lb = lumaB.data() + (small ? std::size_t(y) * w : 0);
    LumaRow(a, w, la);
    LumaRow(b, w, lb);
    if (!small) window.AddRows(la, lb);
  }

  TQualityFigures figures;
  if (squaredError == 0) return figures;  // identical colours: SSIM 1 by definition
  figures.Lossless = false;
  figures.Ssim = small ? SmallPictureSsim(lumaA, lumaB, w, h) : window.MeanSsim();
  const double mse = double(squaredError) / (3.0 * double(w) * double(h));
  figures.Psnr = 10.0 * std::log10(255.0 * 255.0 / mse);
  return figures;
}

}  // namespace

TQualityFigures MeasureQuality(const TBitmap& original, const TBitmap& result) {
  return *Measure(original, result, nullptr);
}

std::optional<TQualityFigures> MeasureQualityUnlessStopped(const TBitmap& original,
                                                           const TBitmap& result,
                                                           const std::atomic<bool>& stop) {
  return Measure(original, result, &stop);
}

std::string QualityText(const TQualityFigures& figures) {
  if (figures.Lossless) return PLUMVEX_UI_TEXT("Quality", "lossless");
  // Cut to three decimals; a tiny epsilon keeps 0.987 (stored as 0.98699...) whole.
  const double cut = std::floor(figures.Ssim * 1000.0 + 1e-9) / 1000.0;
  // to_chars, unlike printf, ignores the user's locale: always a full stop.
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, cut, std::chars_format::fixed, 3).ptr;
  return "SSIM " + std::string(digits, end);
}

}  // namespace plumvex
