#pragma once
// The --json form of one output: one object per line with the keys source,
// type, destination, ok, bytes, width, height, error (null when ok), ssim and
// psnr (the written file against its picture; psnr null when lossless), and
// target, target_met and target_setting (null without a size limit), skipped
// (not written), skip_reason ("not_smaller": the result was not smaller than
// its source; "up_to_date": --skip-existing found it done, and then width,
// height, ssim and psnr are null, as this run did not read it; null when
// written), source_bytes, and jpeg_recompressed (a JPEG XL result made from
// the JPEG source's coefficients without loss).
// The summary of a run is one more object, the last line:
// {"summary":true,"done":..,"failed":..,"skipped":..,"bytes_before":..,
//  "bytes_after":..,"saving_percent":.. (one decimal, null when nothing was written)}.
#include <string>
#include <string_view>

#include "core/batch/batch_summary.h"
#include "core/batch/batch_worker.h"

namespace plumvex::cli {

// `text` as a JSON string literal, quotes included. Control characters are
// escaped; bytes that are not valid UTF-8 (file names may hold any bytes)
// become U+FFFD, so the line is always valid JSON.
std::string JsonString(std::string_view text);

// Why an output was skipped (TBatchFileResult::Skipped).
enum class TSkipReason { NotSmaller, UpToDate };

// The object for one output, without a line break; `reason` says why a
// skipped one was skipped.
std::string ResultJson(const TBatchFileResult& result, TOutputFormat type,
                       TSkipReason reason = TSkipReason::NotSmaller);

// The summary object of a run, without a line break.
std::string SummaryJson(const TBatchTotals& totals);

}  // namespace plumvex::cli
