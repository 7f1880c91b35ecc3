/*
 * Sums the per-output results of a batch run and turns the sums into the localized summary line
 * and the line for a skipped result. Add sorts each result into failed, skipped or done, and only
 * done results add bytes. SavingPercent derives the percentage from those bytes, and
 * BatchSummaryText adds the size part only when it has a value. OneDecimal formats that
 * percentage.
 */
#include "core/batch/batch_summary.h"

#include <cmath>
#include <cstdio>

#include "core/platform/size_text.h"
#include "core/platform/ui_text.h"

namespace plumvex {
namespace {

// `value` with at most one decimal, trailing zero dropped, in `point`.
std::string OneDecimal(double value, std::string_view decimalPoint) {
  // Rounds to tenths once, before the choice of format: 12.46 gives 125 tenths and "12.5", while
  // 74.96 gives 750 tenths, a whole number, and "75".
  const double tenths = std::nearbyint(value * 10.0);
  char text[64];
  if (std::fmod(tenths, 10.0) == 0.0)
    std::snprintf(text, sizeof text, "%.0f", tenths / 10.0);
  else
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
  std::string out = text;
  // A result that grew by a hair, such as -0.04, rounds to minus zero and would print as "-0".
  if (out == "-0") out = "0";
  // snprintf works in the C locale the program keeps: the point is always ".".
  if (const auto dot = out.find('.'); dot != std::string::npos) out.replace(dot, 1, decimalPoint);
  return out;
}

}  // namespace

void TBatchTotals::Add(const TBatchFileResult& result) {
  // A failed result counts as failed before its Skipped flag is looked at, and its sizes are left
  // out of both totals.
  if (!result.Ok) {
    ++Failed;
    Failures.push_back({result.Source, result.Error});
  } else if (result.Skipped) {
    ++Skipped;
  } else {
    ++Done;
    BytesBefore += result.SourceBytes;
    BytesAfter += result.Bytes;
  }
}

std::optional<double> TBatchTotals::SavingPercent() const {
  // No written result, or written results whose sources had no bytes, would divide by zero.
  if (Done == 0 || BytesBefore == 0) return std::nullopt;
  // For example, 1200000 bytes before and 300000 after give 75, and results larger than their
  // sources give a negative figure.
  return (double(BytesBefore) - double(BytesAfter)) * 100.0 / double(BytesBefore);
}

std::string BatchSummaryText(const TBatchTotals& totals, std::string_view decimalPoint) {
  std::string text = FillIn(LocalText("Batch", "%1 done, %2 failed, %3 skipped"),
                            {std::to_string(totals.Done), std::to_string(totals.Failed),
                             std::to_string(totals.Skipped)});
  if (const auto saving = totals.SavingPercent()) {
    text += FillIn(LocalText("Batch", "; %1 before, %2 after, %3% saved"),
                   {SizeText(totals.BytesBefore, decimalPoint), SizeText(totals.BytesAfter, decimalPoint),
                    OneDecimal(*saving, decimalPoint)});
  }
  return text;
}

std::string SkippedText(const TBatchFileResult& result, std::string_view decimalPoint) {
  return FillIn(LocalText("Batch", "%1: skipped, the result (%2) is not smaller than the original (%3)"),
                {result.Source, SizeText(result.Bytes, decimalPoint), SizeText(result.SourceBytes, decimalPoint)});
}

}  // namespace plumvex
