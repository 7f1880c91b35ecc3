// Lanczos-3 resampling in two passes over float rows.
//
// The row pass turns one source row into a row of target width; the column
// pass combines `taps` such rows into one target row. Row-pass results live in
// a ring of `taps` rows, so every source row is filtered once and memory stays
// at a few rows however large the picture. Both passes work on whole groups of
// floats at a time (GCC vector types), which is what makes them fast:
//
//   row pass:     one pixel = [b g r -] four floats, times one weight per tap
//   column pass:  eight floats of a row at a time, times one weight per row
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "core/edit/resample.h"

namespace plumvex {

double Lanczos3(double x) {
  x = std::fabs(x);
  if (x >= 3.0) return 0.0;
  if (x < 1e-12) return 1.0;
  const double px = std::numbers::pi * x;
  return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

namespace {

using TFloat4 = float __attribute__((vector_size(16)));

// N floats (and N whole numbers, N bytes) handled by one instruction.
// (Spelled out per width: GCC drops vector attributes on dependent types.)
template <int N>
struct TLanes;
template <>
struct TLanes<4> {
  using Float = float __attribute__((vector_size(16)));
  using Int = std::int32_t __attribute__((vector_size(16)));
  using Byte = std::uint8_t __attribute__((vector_size(4)));
};
template <>
struct TLanes<8> {
  using Float = float __attribute__((vector_size(32)));
  using Int = std::int32_t __attribute__((vector_size(32)));
  using Byte = std::uint8_t __attribute__((vector_size(8)));
};

// The weights of one pass: target pixel i reads source pixels
// Start[i] .. Start[i] + Taps - 1 with weights Weights[i * Taps + k]. Every
// window has the same length (zero weights fill short ones) and lies inside
// the source, pixels beyond the edge having been folded onto the edge pixel.
struct TKernelTable {
  int Taps = 0;
  std::vector<int> Start;
  std::vector<float> Weights;
};

TKernelTable MakeKernelTable(int sourceSize, int targetSize) {
  const double step = double(sourceSize) / double(targetSize);
  const double widen = std::max(1.0, step);  // > 1 when shrinking
  const double support = 3.0 * widen;
  TKernelTable table;
  table.Taps = std::min(sourceSize, int(std::floor(2.0 * support)) + 1);
  table.Start.resize(std::size_t(targetSize));
  table.Weights.assign(std::size_t(targetSize) * std::size_t(table.Taps), 0.0f);
  std::vector<double> folded;
  for (int i = 0; i < targetSize; ++i) {
    const double centre = (i + 0.5) * step - 0.5;
    // Source pixels strictly inside the support.
    const int first = int(std::floor(centre - support)) + 1;
    const int last = int(std::ceil(centre + support)) - 1;
    const int lo = std::clamp(first, 0, sourceSize - 1);
    const int hi = std::clamp(last, 0, sourceSize - 1);
    folded.assign(std::size_t(hi - lo + 1), 0.0);
    double sum = 0.0;
    for (int s = first; s <= last; ++s) {
      const double w = Lanczos3((s - centre) / widen);
      folded[std::size_t(std::clamp(s, lo, hi) - lo)] += w;
      sum += w;
    }
    const int start = std::min(lo, sourceSize - table.Taps);
    table.Start[std::size_t(i)] = start;
    float* weights = &table.Weights[std::size_t(i) * std::size_t(table.Taps)];
    for (int k = 0; k < int(folded.size()); ++k)
      weights[lo - start + k] = float(sum != 0.0 ? folded[std::size_t(k)] / sum : (k == 0));
  }
  return table;
}

// Row pass: `wide` holds the source row as [b g r 0] floats per pixel; writes
// three floats per target pixel into `out` (which has room for one more).
[[gnu::always_inline]] inline void RowKernel(const float* wide, const TKernelTable& table,
                                             int targetWidth, float* out) {
  const int taps = table.Taps;
  const float* weights = table.Weights.data();
  for (int x = 0; x < targetWidth; ++x, weights += taps) {
    const float* src = wide + std::size_t(table.Start[std::size_t(x)]) * 4;
    TFloat4 acc = {0, 0, 0, 0};
    for (int k = 0; k < taps; ++k) {
      TFloat4 pixel;
      std::memcpy(&pixel, src + 4 * k, sizeof pixel);
      acc += pixel * weights[k];
    }
    std::memcpy(out + std::size_t(x) * 3, &acc, sizeof acc);
  }
}

// Column pass: one target row of `count` bytes from `taps` filtered rows,
// N floats at a time, rounded and clamped to 0..255.
template <int N>
[[gnu::always_inline]] inline void ColumnKernel(const float* const* rows, const float* weights,
                                                int taps, int count, std::uint8_t* out) {
  using V = typename TLanes<N>::Float;
  using I = typename TLanes<N>::Int;
  using B = typename TLanes<N>::Byte;
  const V zero = {};
  const V half = zero + 0.5f;
  const V top = zero + 255.0f;
  int i = 0;
  for (; i + N <= count; i += N) {
    V acc = half;
    for (int k = 0; k < taps; ++k) {
      V v;
      std::memcpy(&v, rows[k] + i, sizeof v);
      acc += v * weights[k];
    }
    // Clamp, then truncate the value raised by one half: rounding to nearest.
    acc = acc < zero ? zero : acc;
    acc = acc > top ? top : acc;
    const B bytes = __builtin_convertvector(__builtin_convertvector(acc, I), B);
    std::memcpy(out + i, &bytes, sizeof bytes);
  }
  for (; i < count; ++i) {
    float acc = 0.5f;
    for (int k = 0; k < taps; ++k) acc += rows[k][i] * weights[k];
    out[i] = std::uint8_t(std::clamp(acc, 0.0f, 255.0f));
  }
}

void FilterRowPlain(const float* wide, const TKernelTable& table, int targetWidth, float* out) {
  RowKernel(wide, table, targetWidth, out);
}
void FilterColumnsPlain(const float* const* rows, const float* weights, int taps, int count,
                        std::uint8_t* out) {
  ColumnKernel<4>(rows, weights, taps, count, out);
}

// On x86-64 processors with AVX2 and FMA the same loops run eight floats per
// instruction with fused multiply-adds; the choice is made once per run.
#if defined(__x86_64__) && defined(__GNUC__)
#define PLUMVEX_HAVE_AVX2_PATH 1
[[gnu::target("avx2,fma")]] void FilterRowAvx2(const float* wide, const TKernelTable& table,
                                               int targetWidth, float* out) {
  RowKernel(wide, table, targetWidth, out);
}
[[gnu::target("avx2,fma")]] void FilterColumnsAvx2(const float* const* rows, const float* weights,
                                                   int taps, int count, std::uint8_t* out) {
  ColumnKernel<8>(rows, weights, taps, count, out);
}
#endif

bool UseAvx2() {
#ifdef PLUMVEX_HAVE_AVX2_PATH
  static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return available;
#else
  return false;
#endif
}

void FilterRow(const float* wide, const TKernelTable& table, int targetWidth, float* out) {
#ifdef PLUMVEX_HAVE_AVX2_PATH
  if (UseAvx2()) return FilterRowAvx2(wide, table, targetWidth, out);
#endif
  FilterRowPlain(wide, table, targetWidth, out);
}

void FilterColumns(const float* const* rows, const float* weights, int taps, int count,
                   std::uint8_t* out) {
#ifdef PLUMVEX_HAVE_AVX2_PATH
  if (UseAvx2()) return FilterColumnsAvx2(rows, weights, taps, count, out);
#endif
  FilterColumnsPlain(rows, weights, taps, count, out);
}

// The taps per target pixel of one pass (as MakeKernelTable counts them),
// without building the table.
double TapsOf(int sourceSize, int targetSize) {
  const double support = 3.0 * std::max(1.0, double(sourceSize) / double(targetSize));
  return std::min(double(sourceSize), std::floor(2.0 * support) + 1.0);
}

// Multiply-adds of resampling sw × sh to width × height along the rows first
// (every source row filtered to the target width, then the columns combined).
double RowsFirstWork(int sw, int sh, int width, int height) {
  return double(sh) * width * TapsOf(sw, width) + double(height) * width * TapsOf(sh, height);
}

// The 24-bit picture mirrored over its diagonal: rows become columns.
TBitmap Transposed(const TBitmap& source) {
  TBitmap out = TBitmap::Uninitialized(source.Height(), source.Width(), 24);
  for (int y = 0; y < source.Height(); ++y) {
    const std::uint8_t* src = source.Row(y);
    for (int x = 0; x < source.Width(); ++x) std::memcpy(out.Row(x) + y * 3, src + x * 3, 3);
  }
  return out;
}

// Both passes with the row pass first; `source` has 24 bits per pixel and
// `out` is the target.
void ResampleRowsFirst(const TBitmap& source, TBitmap& out) {
  const int width = out.Width(), height = out.Height();
  const int sw = source.Width();
  const TKernelTable across = MakeKernelTable(sw, width);
  const TKernelTable down = MakeKernelTable(source.Height(), height);
  const int taps = down.Taps;
  const std::size_t rowFloats = std::size_t(width) * 3;

  std::vector<float> wide(std::size_t(sw) * 4, 0.0f);
  // The ring of filtered rows; slot s holds source row ringRow[s].
  std::vector<float> ring(std::size_t(taps) * (rowFloats + 1));
  std::vector<int> ringRow(std::size_t(taps), -1);
  std::vector<const float*> rows(static_cast<std::size_t>(taps));

  for (int y = 0; y < height; ++y) {
    const int start = down.Start[std::size_t(y)];
    for (int k = 0; k < taps; ++k) {
      const int sy = start + k;
      const std::size_t slot = std::size_t(sy % taps);
      float* filtered = ring.data() + slot * (rowFloats + 1);
      if (ringRow[slot] != sy) {
        const std::uint8_t* src = source.Row(sy);
        for (int x = 0; x < sw; ++x) {
          wide[std::size_t(x) * 4 + 0] = src[x * 3 + 0];
          wide[std::size_t(x) * 4 + 1] = src[x * 3 + 1];
          wide[std::size_t(x) * 4 + 2] = src[x * 3 + 2];
        }
        FilterRow(wide.data(), across, width, filtered);
        ringRow[slot] = sy;
      }
      rows[std::size_t(k)] = filtered;
    }
    FilterColumns(rows.data(), &down.Weights[std::size_t(y) * std::size_t(taps)], taps,
                  int(rowFloats), out.Row(y));
  }
}

}  // namespace

TBitmap ResampleLanczos3(const TBitmap& input, int width, int height) {
  TBitmap out = TBitmap::Uninitialized(width, height, 24);
  if (out.Empty()) return out;
  const TBitmap expanded = input.BitsPerPixel() == 24 ? TBitmap() : ToTrueColor(input);
  const TBitmap& source = input.BitsPerPixel() == 24 ? input : expanded;
  if (source.Empty()) return TBitmap(width, height, 24);

  // The row pass first is the usual order. Where the other order is far
  // cheaper (a picture made much longer one way and much shorter the other,
  // as 1000x1000 to 1000000x1), the picture is turned over its diagonal and
  // back, so that the work and the rows held in between follow the result's
  // size, not the product of its longest side and the source's other side.
  const int sw = source.Width(), sh = source.Height();
  if (RowsFirstWork(sw, sh, width, height) > 2.0 * RowsFirstWork(sh, sw, height, width)) {
    out = TBitmap();
    TBitmap turned = TBitmap::Uninitialized(height, width, 24);
    ResampleRowsFirst(Transposed(source), turned);
    return Transposed(turned);
  }
  ResampleRowsFirst(source, out);
  return out;
}

}  // namespace plumvex
