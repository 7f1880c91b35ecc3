/*
 * Finds the EXIF Orientation entry and reads or rewrites it. FindOrientation takes the byte order
 * from the TIFF header, follows the header to IFD0 and scans that directory's entries for tag
 * 0x0112, returning where the value lies, its type and the byte order. ExifOrientation and
 * MakeExifUpright work on a block that starts at the TIFF header. The marker functions first pick
 * the first APP1 segment that begins with the six-byte Exif signature and skip that signature. Any
 * failed check gives no field, which reads as 1 and leaves the bytes untouched.
 */
#include "core/platform/exif_orientation.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace plumvex {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::uint16_t kTypeLong = 4;
// TIFF header: byte order (2), 42 (2), offset of IFD0 (4).
constexpr std::size_t kHeaderBytes = 8;
// IFD entry: tag (2), type (2), count (4), value or offset (4).
constexpr std::size_t kEntryBytes = 12;
constexpr int kApp1 = 0xE1;
constexpr std::string_view kExifSignature{"Exif\0\0", 6};

// Reads the block's integers in the byte order its header names.
struct TByteOrder {
  bool Big = false;
  std::uint32_t U16(const std::uint8_t* p) const {
    return Big ? std::uint32_t(p[0] << 8 | p[1]) : std::uint32_t(p[1] << 8 | p[0]);
  }
  std::uint32_t U32(const std::uint8_t* p) const {
    return Big ? std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]
               : std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
  }
};

// Where the orientation value lies in a block, and its type.
struct TOrientationField {
  std::size_t Offset = 0;  // of the entry's value field
  std::uint16_t Type = kTypeShort;
  TByteOrder Order;
  int Value = 1;
};

std::optional<TOrientationField> FindOrientation(std::span<const std::uint8_t> exif) {
  if (exif.size() < kHeaderBytes) return std::nullopt;
  TOrientationField field;
  if (exif[0] == 'M' && exif[1] == 'M')
    field.Order.Big = true;
  else if (!(exif[0] == 'I' && exif[1] == 'I'))
    return std::nullopt;
  const TByteOrder order = field.Order;
  if (order.U16(&exif[2]) != 42) return std::nullopt;
  const std::uint64_t ifd = order.U32(&exif[4]);
  // The offset is held in 64 bits so that adding 2 cannot wrap. The directory's two-byte entry
  // count must fit: in a 10-byte block an offset of 8 passes, and its first entry then fails the
  // check below.
  if (ifd + 2 > exif.size()) return std::nullopt;
  const std::uint32_t entries = order.U16(&exif[ifd]);
  for (std::uint32_t i = 0; i < entries; ++i) {
    // Entries follow the count at 12 bytes each: with IFD0 at 8, entry 1 starts at 22 and needs a
    // block of 34 bytes. A directory cut short ends the search with no result.
    const std::uint64_t entry = ifd + 2 + std::uint64_t(i) * kEntryBytes;
    if (entry + kEntryBytes > exif.size()) return std::nullopt;
    if (order.U16(&exif[entry]) != kOrientationTag) continue;
    field.Type = std::uint16_t(order.U16(&exif[entry + 2]));
    const std::uint32_t count = order.U32(&exif[entry + 4]);
    // Only a single SHORT or LONG is accepted.
    if (count != 1 || (field.Type != kTypeShort && field.Type != kTypeLong)) return std::nullopt;
    field.Offset = std::size_t(entry + 8);
    // A SHORT sits in the first two bytes of the four-byte value field.
    field.Value = int(field.Type == kTypeShort ? order.U16(&exif[field.Offset])
                                               : order.U32(&exif[field.Offset]));
    if (field.Value < 1 || field.Value > 8) return std::nullopt;
    return field;
  }
  return std::nullopt;
}

// The first EXIF APP1 segment of `markers` (const or not), or null.
template <class Markers>
auto* ExifMarker(Markers& markers) {
  for (auto& m : markers)
    if (m.Code == kApp1 && m.Data.size() >= kExifSignature.size() &&
        std::memcmp(m.Data.data(), kExifSignature.data(), kExifSignature.size()) == 0)
      return &m;
  // The null is cast to the element pointer type so that both returns deduce the same type, const
  // for const markers.
  return static_cast<decltype(&markers[0])>(nullptr);
}

}  // namespace

int ExifOrientation(std::span<const std::uint8_t> exif) {
  const std::optional<TOrientationField> field = FindOrientation(exif);
  return field ? field->Value : 1;
}

bool MakeExifUpright(std::span<std::uint8_t> exif) {
  const std::optional<TOrientationField> field = FindOrientation(exif);
  // A value that is already 1 needs no write and reports no change.
  if (!field || field->Value == 1) return false;
  std::uint8_t* value = exif.data() + field->Offset;
  const std::size_t width = field->Type == kTypeShort ? 2 : 4;
  std::memset(value, 0, width);
  // The field is cleared across the type's width, then 1 is put in its least significant byte. For
  // a big-endian SHORT that gives 00 01, and for a little-endian LONG it gives 01 00 00 00.
  value[field->Order.Big ? width - 1 : 0] = 1;
  return true;
}

int MarkersOrientation(const std::vector<TJpegMarker>& markers) {
  const TJpegMarker* const exif = ExifMarker(markers);
  if (!exif) return 1;
  // ExifMarker matched the signature, so the data is at least six bytes long and the subspan is in
  // range.
  return ExifOrientation(std::span<const std::uint8_t>(exif->Data).subspan(kExifSignature.size()));
}

bool MakeMarkersUpright(std::vector<TJpegMarker>& markers) {
  TJpegMarker* const exif = ExifMarker(markers);
  return exif && MakeExifUpright(std::span<std::uint8_t>(exif->Data).subspan(kExifSignature.size()));
}

}  // namespace plumvex
