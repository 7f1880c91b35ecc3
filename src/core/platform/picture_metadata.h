#pragma once
// The metadata a result can carry over from its source: the EXIF block and the
// ICC colour profile. The parameter record holds them as JPEG segments (EXIF
// in APP1 after "Exif\0\0", the profile in APP2 "ICC_PROFILE" chunks), since a
// JPEG source is read that way; these helpers convert between that form and
// the plain blocks that WebP chunks and AVIF items store.
#include <cstdint>
#include <vector>

#include "core/platform/io_params.h"

namespace plumvex {

// EXIF (starting at its TIFF header, "II*\0" or "MM\0*") and ICC profile
// bytes; either may be empty.
struct TPictureMetadata {
  std::vector<std::uint8_t> Exif;
  std::vector<std::uint8_t> Icc;
  bool Empty() const { return Exif.empty() && Icc.empty(); }
  friend bool operator==(const TPictureMetadata&, const TPictureMetadata&) = default;
};

// The first EXIF APP1 segment and the ICC profile reassembled from its APP2
// chunks in sequence order. A profile whose chunks are missing, repeated or
// numbered inconsistently is left out rather than stored half.
TPictureMetadata MetadataFromMarkers(const std::vector<TJpegMarker>& markers);

// The JPEG segments that carry `metadata`: one APP1 for EXIF (left out when
// it does not fit one segment) and as many APP2 chunks as the profile needs.
std::vector<TJpegMarker> MarkersFromMetadata(const TPictureMetadata& metadata);

// The ICC profile the record's markers carry (empty when none).
std::vector<std::uint8_t> IccProfileOf(const TIOParamsVals& params);

// Removes the ICC profile's APP2 chunks from `markers`, keeping every other
// segment in its order.
void DropIccProfile(std::vector<TJpegMarker>& markers);

}  // namespace plumvex
