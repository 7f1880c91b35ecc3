#include "core/platform/picture_metadata.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace plumvex {
namespace {

constexpr int kApp1 = 0xE1;
constexpr int kApp2 = 0xE2;
// "Exif" and two zero bytes open an EXIF APP1 segment.
constexpr std::string_view kExifSignature{"Exif\0\0", 6};
// "ICC_PROFILE" and its zero byte, then the chunk's sequence number (from 1)
// and the number of chunks.
constexpr std::string_view kIccSignature{"ICC_PROFILE\0", 12};
constexpr std::size_t kIccHeader = kIccSignature.size() + 2;
// A segment's length field counts itself (2 bytes) and holds at most 65535.
constexpr std::size_t kMaxSegmentData = 65533;

bool HasSignature(const std::vector<std::uint8_t>& data, std::string_view signature) {
  return data.size() >= signature.size() &&
         std::memcmp(data.data(), signature.data(), signature.size()) == 0;
}

std::vector<std::uint8_t> ReassembleIcc(const std::vector<TJpegMarker>& markers) {
  std::vector<const TJpegMarker*> chunks(256, nullptr);
  int count = 0;
  for (const TJpegMarker& m : markers) {
    if (m.Code != kApp2 || !HasSignature(m.Data, kIccSignature) || m.Data.size() < kIccHeader)
      continue;
    const int sequence = m.Data[kIccSignature.size()];
    const int total = m.Data[kIccSignature.size() + 1];
    if (total == 0 || sequence == 0 || sequence > total) return {};
    if (count != 0 && total != count) return {};
    count = total;
    if (chunks[sequence]) return {};
    chunks[sequence] = &m;
  }
  std::vector<std::uint8_t> profile;
  for (int i = 1; i <= count; ++i) {
    if (!chunks[i]) return {};
    profile.insert(profile.end(), chunks[i]->Data.begin() + kIccHeader, chunks[i]->Data.end());
  }
  return profile;
}

}  // namespace

TPictureMetadata MetadataFromMarkers(const std::vector<TJpegMarker>& markers) {
  TPictureMetadata metadata;
  for (const TJpegMarker& m : markers) {
    if (m.Code == kApp1 && HasSignature(m.Data, kExifSignature)) {
      metadata.Exif.assign(m.Data.begin() + kExifSignature.size(), m.Data.end());
      break;
    }
  }
  metadata.Icc = ReassembleIcc(markers);
  return metadata;
}

std::vector<TJpegMarker> MarkersFromMetadata(const TPictureMetadata& metadata) {
  std::vector<TJpegMarker> markers;
  if (!metadata.Exif.empty() && metadata.Exif.size() + kExifSignature.size() <= kMaxSegmentData) {
    TJpegMarker exif{kApp1, {}};
    exif.Data.assign(kExifSignature.begin(), kExifSignature.end());
    exif.Data.insert(exif.Data.end(), metadata.Exif.begin(), metadata.Exif.end());
    markers.push_back(std::move(exif));
  }
  constexpr std::size_t kChunkBytes = kMaxSegmentData - kIccHeader;
  const std::size_t chunks = (metadata.Icc.size() + kChunkBytes - 1) / kChunkBytes;
  if (chunks > 0 && chunks <= 255) {
    for (std::size_t i = 0; i < chunks; ++i) {
      TJpegMarker icc{kApp2, {}};
      icc.Data.assign(kIccSignature.begin(), kIccSignature.end());
      icc.Data.push_back(std::uint8_t(i + 1));
      icc.Data.push_back(std::uint8_t(chunks));
      const auto begin = metadata.Icc.begin() + std::ptrdiff_t(i * kChunkBytes);
      const auto end = metadata.Icc.begin() +
                       std::ptrdiff_t(std::min(metadata.Icc.size(), (i + 1) * kChunkBytes));
      icc.Data.insert(icc.Data.end(), begin, end);
      markers.push_back(std::move(icc));
    }
  }
  return markers;
}

std::vector<std::uint8_t> IccProfileOf(const TIOParamsVals& params) {
  return ReassembleIcc(params.JpegMarkers);
}

void DropIccProfile(std::vector<TJpegMarker>& markers) {
  std::erase_if(markers, [](const TJpegMarker& m) {
    return m.Code == kApp2 && HasSignature(m.Data, kIccSignature);
  });
}

}  // namespace plumvex
