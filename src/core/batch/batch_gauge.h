#pragma once
// TBatchGauge: the running total behind the batch gauge. The total is a
// single-precision number, as the window's bookkeeping keeps it; each step is
// computed in the widest floating type and added before the total is stored
// back, so the shown values match that bookkeeping to the last rounding.
#include <cmath>

#include "core/batch/batch_job.h"

namespace plumvex {

// Gauge bookkeeping of one batch run.
class TBatchGauge {
 public:
  TBatchGauge(int fileCount, TOutputFormat type) : fileCount_(fileCount) { SetType(type); }

  // The steps that follow are those of a `type` file (a run of several types
  // counts each output as one file of its type).
  void SetType(TOutputFormat type) {
    step_ = 100.0L / fileCount_ * 1.0L / FormatOf(type).BatchStages;
  }

  // Adds one stage step; returns the percent to show.
  int Advance() {
    total_ = static_cast<float>(static_cast<long double>(total_) + step_);
    return RoundHalfEven(total_);
  }

  // Row `row` (0-based) failed: the total jumps to (row + 1) x 100 / N.
  int Fail(int row) {
    const long double position = static_cast<long double>(row + 1) * 100.0L / fileCount_;
    total_ = static_cast<float>(position);
    return RoundHalfEven(position);
  }

  // Nearest integer, halves to the even neighbour.
  static int RoundHalfEven(long double value) { return static_cast<int>(std::nearbyintl(value)); }

 private:
  int fileCount_;
  long double step_ = 0;
  float total_ = 0.0f;
};

}  // namespace plumvex
