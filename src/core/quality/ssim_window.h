#pragma once
// The SSIM map of two luma planes, streamed one row pair at a time.
//
// The standard constants: an 11 x 11 Gaussian window with sigma 1.5, K1 = 0.01,
// K2 = 0.03, dynamic range L = 255. Means, variances and the covariance are
// the window's weighted population moments (no sample correction). The mean
// SSIM is taken over every window that lies wholly inside the planes, i.e.
// over all pixels at least five pixels from each edge, which is how the
// reference implementations crop the map.
//
// The window is separable, so each row is filtered horizontally once, when it
// arrives, and the horizontal sums of the last 11 rows are kept in a ring; each
// new row completes the window of the row five above it. Memory is 11 rows of
// five sums, whatever the picture's height.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plumvex {

// Streaming SSIM accumulator over rows of two equally wide luma planes.
class TSsimWindow {
 public:
  static constexpr int kRadius = 5;               // 11 taps: centre +- 5
  static constexpr int kTaps = 2 * kRadius + 1;
  static constexpr double kSigma = 1.5;
  static constexpr double kK1 = 0.01, kK2 = 0.03, kRange = 255.0;

  // `width` in pixels; at least kTaps for any window to fit.
  explicit TSsimWindow(int width);

  // Feeds the next row of each plane: `width` luma values 0..255.
  void AddRows(const float* a, const float* b);

  // How many whole windows have been completed so far.
  std::uint64_t Windows() const { return windows_; }
  // Mean SSIM over the completed windows; NaN before the first one.
  double MeanSsim() const;

  // The normalised 1-D Gaussian weights, centre first (kRadius + 1 values).
  static const std::vector<float>& HalfKernel();

 private:
  // The five quantities whose local means SSIM needs.
  enum TMoment { kA, kB, kAA, kBB, kAB, kMoments };

  void FilterRowInto(const float* a, const float* b, float* ring);
  void CompleteRow();

  int width_;
  int inner_;                  // width - 2 * kRadius: columns with a whole window
  std::uint64_t rows_ = 0;     // rows fed so far
  std::uint64_t windows_ = 0;
  double sum_ = 0;
  // kTaps slots, each kMoments planes of inner_ horizontal sums.
  std::vector<float> ring_;
  // Scratch: centred a, b and their products for the row being filtered.
  std::vector<float> scratch_;
};

}  // namespace plumvex
