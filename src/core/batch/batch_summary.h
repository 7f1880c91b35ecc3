#pragma once
// TBatchTotals: what a whole batch run came to — files written, failed and
// skipped, the bytes of the written results against their sources, and why
// each failed file failed — and the one-line text that reports it, in the
// user's decimal separator like the size texts:
//
//   "3 done, 1 failed, 2 skipped; 1171.9 Kb before, 293 Kb after, 75% saved"
//
// A result counts once per output (a source converted into two types counts
// twice, with its own size each time). Skipped results count neither before
// nor after: the source stays the file the user keeps.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/batch/batch_worker.h"

namespace plumvex {

// One failed output and its reason.
struct TBatchFailure {
  std::string Source;
  std::string Reason;
};

// The running totals of one batch run.
struct TBatchTotals {
  int Done = 0;     // results written
  int Failed = 0;
  int Skipped = 0;  // not smaller than the source, not written
  std::uint64_t BytesBefore = 0;  // the sources of the written results
  std::uint64_t BytesAfter = 0;   // the written results
  std::vector<TBatchFailure> Failures;  // in the order they were reported

  // Counts one reported result.
  void Add(const TBatchFileResult& result);
  // (before - after) / before in per cent; none when nothing was written.
  std::optional<double> SavingPercent() const;
};

// The one-line summary; see the file comment. The saving has at most one
// decimal ("75%", "12.5%", negative when the results grew) and is left out
// when nothing was written.
std::string BatchSummaryText(const TBatchTotals& totals, std::string_view decimalPoint = ".");

// The line of a skipped result, with both sizes:
// "photo.png: skipped, the result (12.3 Kb) is not smaller than the original (11 Kb)".
std::string SkippedText(const TBatchFileResult& result, std::string_view decimalPoint = ".");

}  // namespace plumvex
