#include "core/quality/ssim_window.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace plumvex {
namespace {

// Luma is centred on 128 before squaring: the variances are differences of
// two moments, and halving the magnitudes keeps four more bits of them in a
// float. Only the means need the offset added back.
constexpr float kCentre = 128.0f;

constexpr float kC1 = float((TSsimWindow::kK1 * TSsimWindow::kRange) *
                            (TSsimWindow::kK1 * TSsimWindow::kRange));
constexpr float kC2 = float((TSsimWindow::kK2 * TSsimWindow::kRange) *
                            (TSsimWindow::kK2 * TSsimWindow::kRange));

std::vector<float> MakeHalfKernel() {
  // exp(-x^2 / 2 sigma^2) for x = 0..radius, normalised over the full window.
  std::vector<double> w(TSsimWindow::kRadius + 1);
  double total = 0;
  for (int x = 0; x <= TSsimWindow::kRadius; ++x) {
    w[x] = std::exp(-0.5 * x * x / (TSsimWindow::kSigma * TSsimWindow::kSigma));
    total += x == 0 ? w[x] : 2 * w[x];
  }
  std::vector<float> half(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) half[i] = float(w[i] / total);
  return half;
}

// out[x] = w0 * in[x] + sum_k wk * (in[x - k] + in[x + k]) for x in 0..n-1;
// `in` points at the centre of the first window (it reaches kRadius either side).
// Written tap by tap over whole rows so that the compiler vectorises each pass.
void Convolve(const float* __restrict in, float* __restrict out, int n, const float* w) {
  for (int x = 0; x < n; ++x) out[x] = w[0] * in[x];
  for (int k = 1; k <= TSsimWindow::kRadius; ++k) {
    const float wk = w[k];
    const float* lo = in - k;
    const float* hi = in + k;
    for (int x = 0; x < n; ++x) out[x] += wk * (lo[x] + hi[x]);
  }
}

}  // namespace

const std::vector<float>& TSsimWindow::HalfKernel() {
  static const std::vector<float> half = MakeHalfKernel();
  return half;
}

TSsimWindow::TSsimWindow(int width) : width_(width), inner_(width - 2 * kRadius) {
  if (width < 0) throw std::invalid_argument("negative SSIM width");
  if (inner_ > 0) {
    ring_.resize(std::size_t(kTaps) * kMoments * inner_);
    scratch_.resize(std::size_t(kMoments) * width_);
  }
}

void TSsimWindow::AddRows(const float* a, const float* b) {
  if (inner_ <= 0) {
    ++rows_;
    return;
  }
  const std::size_t slot = rows_ % kTaps;
  FilterRowInto(a, b, ring_.data() + slot * kMoments * inner_);
  ++rows_;
  if (rows_ >= std::uint64_t(kTaps)) CompleteRow();
}

void TSsimWindow::FilterRowInto(const float* a, const float* b, float* ring) {
  const int w = width_;
  float* __restrict ca = scratch_.data();
  float* __restrict cb = ca + w;
  float* __restrict caa = cb + w;
  float* __restrict cbb = caa + w;
  float* __restrict cab = cbb + w;
  for (int x = 0; x < w; ++x) {
    const float u = a[x] - kCentre, v = b[x] - kCentre;
    ca[x] = u;
    cb[x] = v;
    caa[x] = u * u;
    cbb[x] = v * v;
    cab[x] = u * v;
  }
  const float* kernel = HalfKernel().data();
  for (int m = 0; m < kMoments; ++m)
    Convolve(scratch_.data() + std::size_t(m) * w + kRadius, ring + std::size_t(m) * inner_,
             inner_, kernel);
}

void TSsimWindow::CompleteRow() {
  // The newest row is rows_ - 1; the window being completed is centred
  // kRadius rows above it. Slots are consecutive modulo kTaps, so the rows of
  // the window are not contiguous in memory: sum them tap by tap.
  const int n = inner_;
  const std::size_t plane = std::size_t(kMoments) * n;
  const std::uint64_t centre = rows_ - 1 - kRadius;
  const float* kernel = HalfKernel().data();
  float* sums = scratch_.data();  // kMoments planes of n vertical sums
  const float* centreRow = ring_.data() + (centre % kTaps) * plane;
  for (std::size_t i = 0; i < plane; ++i) sums[i] = kernel[0] * centreRow[i];
  for (int k = 1; k <= kRadius; ++k) {
    const float wk = kernel[k];
    const float* __restrict up = ring_.data() + ((centre - k) % kTaps) * plane;
    const float* __restrict down = ring_.data() + ((centre + k) % kTaps) * plane;
    float* __restrict s = sums;
    for (std::size_t i = 0; i < plane; ++i) s[i] += wk * (up[i] + down[i]);
  }

  const float* __restrict ma = sums;
  const float* __restrict mb = ma + n;
  const float* __restrict maa = mb + n;
  const float* __restrict mbb = maa + n;
  const float* __restrict mab = mbb + n;
  // Eight running partial sums keep the float rounding of a long row small
  // and let the loop run in vector lanes.
  constexpr int kLanes = 8;
  float lanes[kLanes] = {};
  int x = 0;
  auto ssimAt = [&](int i) {
    const float va = maa[i] - ma[i] * ma[i];
    const float vb = mbb[i] - mb[i] * mb[i];
    const float cov = mab[i] - ma[i] * mb[i];
    const float mua = ma[i] + kCentre, mub = mb[i] + kCentre;
    return ((2 * mua * mub + kC1) * (2 * cov + kC2)) /
           ((mua * mua + mub * mub + kC1) * (va + vb + kC2));
  };
  for (; x + kLanes <= n; x += kLanes)
    for (int j = 0; j < kLanes; ++j) lanes[j] += ssimAt(x + j);
  double rowSum = 0;
  for (; x < n; ++x) rowSum += ssimAt(x);
  for (float lane : lanes) rowSum += lane;
  sum_ += rowSum;
  windows_ += std::uint64_t(n);
}

double TSsimWindow::MeanSsim() const {
  if (windows_ == 0) return std::numeric_limits<double>::quiet_NaN();
  return sum_ / double(windows_);
}

}  // namespace plumvex
