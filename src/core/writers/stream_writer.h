#pragma once
// The contract shared by the stream writers that save by extension dispatches
// to (JPEG, PNG, WebP, AVIF): a writer encodes one bitmap into memory and
// reports progress through the I/O component's context (progress.h).
#include <cstdint>
#include <vector>

#include "core/platform/bitmap.h"
#include "core/platform/io_params.h"
#include "core/platform/progress.h"

namespace plumvex {

// Encodes `bitmap` with the settings of `params`, appending the file's bytes to
// `stream`. Returns true when the whole picture was encoded, false when it
// stopped early because `context.Aborting` was set (the bytes are then
// incomplete and must not be used). Throws EInvalidGraphic, with `Aborting`
// set, when the codec library reports an error.
using TStreamWriter = bool (*)(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                               const TIOParamsVals& params, TIOProgressContext& context);

}  // namespace plumvex
