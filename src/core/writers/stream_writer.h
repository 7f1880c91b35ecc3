#pragma once
// The contract shared by the stream writers that the I/O component dispatches to
// by extension (JPEG, PNG): a writer encodes one bitmap into memory and reports
// progress through the component's context.
#include <cstdint>
#include <vector>

#include "core/platform/bitmap.h"
#include "core/platform/io_params.h"
#include "core/platform/progress.h"

namespace plumvex {

// The part of the I/O component a writer sees while it runs: the progress event
// and the abort flag, which the caller (or the progress handler) may set to stop
// the writer after the current row, and which a writer sets when it fails.
struct TIOProgressContext {
  TPercentProgress OnProgress;
  bool Aborting = false;
};

// Encodes `bitmap` with the settings of `params`, appending the file's bytes to
// `stream`. Returns true when the whole picture was encoded, false when it
// stopped early because `context.Aborting` was set (the bytes are then
// incomplete and must not be used). Throws EInvalidGraphic, with `Aborting`
// set, when the codec library reports an error.
using TStreamWriter = bool (*)(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                               const TIOParamsVals& params, TIOProgressContext& context);

}  // namespace plumvex
