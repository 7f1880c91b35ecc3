#include "core/quality/ssim_window.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/quality/vector_clones.h"

namespace plumvex {
namespace {

// Luma is centred on 128 before squaring: the variances are differences of
// two moments, and squares of at most 128^2 instead of 255^2 keep two more
// bits of them in a float. Only the means need the offset added back.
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
// `in` points at the centre of the first window (it reaches kRadius either
// side). All taps of one output are summed in registers, so each row is read
// from cache and written once; the loop over x runs in vector lanes.
PLUMVEX_VECTOR_CLONES
void Convolve(const float* __restrict in, float* __restrict out, int n, const float* kernel) {
  const float w0 = kernel[0], w1 = kernel[1], w2 = kernel[2], w3 = kernel[3], w4 = kernel[4],
              w5 = kernel[5];
  for (int x = 0; x < n; ++x)
    out[x] = w0 * in[x] + w1 * (in[x - 1] + in[x + 1]) + w2 * (in[x - 2] + in[x + 2]) +
             w3 * (in[x - 3] + in[x + 3]) + w4 * (in[x - 4] + in[x + 4]) +
             w5 * (in[x - 5] + in[x + 5]);
}

// The same sum across eleven rows: out[x] = w0 * r[5][x] + sum_k wk * (r[5-k][x] + r[5+k][x]).
PLUMVEX_VECTOR_CLONES
void ConvolveRows(const float* const* r, float* __restrict out, int n, const float* kernel) {
  const float w0 = kernel[0], w1 = kernel[1], w2 = kernel[2], w3 = kernel[3], w4 = kernel[4],
              w5 = kernel[5];
  const float* __restrict c = r[5];
  const float* __restrict u1 = r[4];
  const float* __restrict d1 = r[6];
  const float* __restrict u2 = r[3];
  const float* __restrict d2 = r[7];
  const float* __restrict u3 = r[2];
  const float* __restrict d3 = r[8];
  const float* __restrict u4 = r[1];
  const float* __restrict d4 = r[9];
  const float* __restrict u5 = r[0];
  const float* __restrict d5 = r[10];
  for (int x = 0; x < n; ++x)
    out[x] = w0 * c[x] + w1 * (u1[x] + d1[x]) + w2 * (u2[x] + d2[x]) + w3 * (u3[x] + d3[x]) +
             w4 * (u4[x] + d4[x]) + w5 * (u5[x] + d5[x]);
}
static_assert(TSsimWindow::kRadius == 5, "the passes spell out five tap pairs");

// The SSIM of each window from its five local moments (centred luma), summed
// over the row.
PLUMVEX_VECTOR_CLONES
double SsimRowSum(float* moments, int n) {
  const float* __restrict ma = moments;
  const float* __restrict mb = ma + n;
  const float* __restrict maa = mb + n;
  const float* __restrict mbb = maa + n;
  const float* __restrict mab = mbb + n;
  float* __restrict ssim = moments + std::size_t(5) * n;
  for (int x = 0; x < n; ++x) {
    const float va = maa[x] - ma[x] * ma[x];
    const float vb = mbb[x] - mb[x] * mb[x];
    const float cov = mab[x] - ma[x] * mb[x];
    const float mua = ma[x] + kCentre, mub = mb[x] + kCentre;
    ssim[x] = ((2 * mua * mub + kC1) * (2 * cov + kC2)) /
              ((mua * mua + mub * mub + kC1) * (va + vb + kC2));
  }
  // Eight running partial sums keep the float rounding of a long row small
  // and let the loop run in vector lanes.
  constexpr int kLanes = 8;
  float lanes[kLanes] = {};
  int x = 0;
  for (; x + kLanes <= n; x += kLanes)
    for (int j = 0; j < kLanes; ++j) lanes[j] += ssim[x + j];
  double rowSum = 0;
  for (; x < n; ++x) rowSum += ssim[x];
  for (float lane : lanes) rowSum += lane;
  return rowSum;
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
    scratch_.resize(std::size_t(kMoments + 1) * width_);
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
  // kRadius rows above it. Each moment's vertical sums are built in one pass
  // over the ring's eleven rows, then the SSIM of the row in a second pass.
  const int n = inner_;
  const std::size_t plane = std::size_t(kMoments) * n;
  const std::uint64_t centre = rows_ - 1 - kRadius;
  const float* __restrict w = HalfKernel().data();
  const float* rows[kTaps];  // rows[kRadius + d]: the ring row d rows below the centre
  for (int d = -kRadius; d <= kRadius; ++d)
    rows[kRadius + d] = ring_.data() + ((centre + kTaps + d) % kTaps) * plane;

  float* sums = scratch_.data();  // kMoments planes of n vertical sums
  for (int m = 0; m < kMoments; ++m) {
    const float* moment[kTaps];
    for (int t = 0; t < kTaps; ++t) moment[t] = rows[t] + std::size_t(m) * n;
    ConvolveRows(moment, sums + std::size_t(m) * n, n, w);
  }

  const double rowSum = SsimRowSum(sums, n);
  sum_ += rowSum;
  windows_ += std::uint64_t(n);
}

double TSsimWindow::MeanSsim() const {
  if (windows_ == 0) return std::numeric_limits<double>::quiet_NaN();
  return sum_ / double(windows_);
}

}  // namespace plumvex
