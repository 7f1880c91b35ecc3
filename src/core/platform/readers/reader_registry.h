#pragma once
// The table that maps file name extensions to decoders.
#include <string_view>

#include "core/platform/readers/decoders.h"

namespace plumvex::readers {

// One row of the table: a lower-case extension without the dot, and its decoder.
struct TReaderEntry {
  std::string_view Extension;
  TDecodeFunction Decode;
};

// The decoder for the extension of `fileName` (compared case-insensitively),
// or nullptr when no decoder is registered for it.
TDecodeFunction FindDecoder(std::string_view fileName);

}  // namespace plumvex::readers
