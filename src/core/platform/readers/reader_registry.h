#pragma once
// The table that maps file name extensions to decoders.
#include <filesystem>
#include <string_view>

#include "core/platform/readers/decoders.h"

namespace plumvex::readers {

// One row of the table: a lower-case extension with its full stop (".jpg"), and
// its decoder.
struct TReaderEntry {
  std::string_view Extension;
  TDecodeFunction Decode;
};

// The decoder for the extension of `fileName` (compared case-insensitively,
// file_extension.h), or nullptr when no decoder is registered for it.
TDecodeFunction FindDecoder(const std::filesystem::path& fileName);

}  // namespace plumvex::readers
