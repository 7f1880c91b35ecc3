#pragma once
// The --json form of one output: one object per line with the keys source,
// type, destination, ok, bytes, width, height, error (null when ok), ssim and
// psnr (the written file against its picture; psnr null when lossless), and
// target, target_met and target_setting (null without a size limit).
#include <string>
#include <string_view>

#include "core/batch/batch_worker.h"

namespace plumvex::cli {

// `text` as a JSON string literal, quotes included. Control characters are
// escaped; bytes that are not valid UTF-8 (file names may hold any bytes)
// become U+FFFD, so the line is always valid JSON.
std::string JsonString(std::string_view text);

// The object for one output, without a line break.
std::string ResultJson(const TBatchFileResult& result, TBatchFileType type);

}  // namespace plumvex::cli
