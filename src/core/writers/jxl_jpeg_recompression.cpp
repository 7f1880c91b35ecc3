#include "core/writers/jxl_jpeg_recompression.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "core/platform/exif_orientation.h"
#include "core/platform/jxl_loader.h"
#include "core/writers/jxl_encoder.h"

namespace plumvex {
namespace {

// A JPEG file's segments up to its scan, as far as the recompression
// checks look at them.
struct TJpegLayout {
  std::string Refusal;                              // why libjxl cannot take it; empty when it can
  std::vector<std::pair<std::size_t, std::size_t>> Metadata;  // [start, end) of removable segments
  int Orientation = 1;                              // of the first EXIF segment
};

bool IsIccSegment(std::span<const std::uint8_t> payload) {
  static constexpr char kIcc[] = "ICC_PROFILE";
  return payload.size() >= sizeof kIcc && std::memcmp(payload.data(), kIcc, sizeof kIcc) == 0;
}

// Walks the segments before the first scan. libjxl takes baseline and
// progressive Huffman-coded JPEGs of 8-bit samples with one or three
// components; anything else is refused here, before it reaches the encoder.
TJpegLayout JpegLayout(std::span<const std::uint8_t> jpeg) {
  TJpegLayout layout;
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) {
    layout.Refusal = "not a JPEG file";
    return layout;
  }
  bool frameSeen = false;
  bool exifSeen = false;
  std::size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (jpeg[at] != 0xFF) {
      layout.Refusal = "damaged JPEG (bytes between segments)";
      return layout;
    }
    const int marker = jpeg[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
    if (length < 2 || at + 2 + length > jpeg.size()) break;
    const std::span<const std::uint8_t> payload = jpeg.subspan(at + 4, length - 2);
    if (marker == 0xDA) {
      if (!frameSeen) layout.Refusal = "damaged JPEG (scan before frame header)";
      return layout;
    }
    if (marker >= 0xC9 && marker <= 0xCF) {  // arithmetic frames, and DAC
      layout.Refusal = "arithmetic-coded JPEG";
      return layout;
    }
    if (marker == 0xC3 || marker == 0xC7) {
      layout.Refusal = "lossless JPEG";
      return layout;
    }
    if (marker == 0xC5 || marker == 0xC6) {
      layout.Refusal = "hierarchical JPEG";
      return layout;
    }
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      if (payload.size() < 6) break;
      if (payload[0] != 8) {
        layout.Refusal = std::to_string(payload[0]) + "-bit JPEG";
        return layout;
      }
      const int components = payload[5];
      if (components == 4) {
        layout.Refusal = "CMYK JPEG";
        return layout;
      }
      if (components != 1 && components != 3) {
        layout.Refusal = "JPEG with " + std::to_string(components) + " components";
        return layout;
      }
      frameSeen = true;
    }
    const bool app = marker >= 0xE0 && marker <= 0xEF;
    const bool keptApp = marker == 0xE0 || marker == 0xEE || (marker == 0xE2 && IsIccSegment(payload));
    if ((app && !keptApp) || marker == 0xFE) layout.Metadata.emplace_back(at, at + 2 + length);
    static constexpr std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (marker == 0xE1 && !exifSeen && payload.size() > sizeof kExif &&
        std::memcmp(payload.data(), kExif, sizeof kExif) == 0) {
      exifSeen = true;
      layout.Orientation = ExifOrientation(payload.subspan(sizeof kExif));
    }
    at += 2 + length;
  }
  layout.Refusal = "truncated JPEG";
  return layout;
}

// `jpeg` without the segments of `remove`.
std::vector<std::uint8_t> Without(std::span<const std::uint8_t> jpeg,
                                  const std::vector<std::pair<std::size_t, std::size_t>>& remove) {
  std::vector<std::uint8_t> out;
  out.reserve(jpeg.size());
  std::size_t at = 0;
  for (const auto& [start, end] : remove) {
    out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(at), jpeg.begin() + std::ptrdiff_t(start));
    at = end;
  }
  out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(at), jpeg.end());
  return out;
}

}  // namespace

TJpegRecompression RecompressJpeg(std::span<const std::uint8_t> jpeg, int effort, int threads,
                                  bool keepMetadata) {
  TJpegRecompression result;
  const TJpegLayout layout = JpegLayout(jpeg);
  if (!layout.Refusal.empty()) {
    result.Refusal = layout.Refusal;
    return result;
  }
  // libjxl takes the picture's orientation from the EXIF block; without it
  // the file would show the picture as stored, not as the JPEG shows it.
  if (!keepMetadata && layout.Orientation != 1) {
    result.Refusal = "its orientation is in the EXIF block left out";
    return result;
  }
  std::vector<std::uint8_t> stripped;
  if (!keepMetadata && !layout.Metadata.empty()) {
    stripped = Without(jpeg, layout.Metadata);
    jpeg = stripped;
  }
  const TJxl& jxl = Jxl();
  const TJxlEncoderSession session(threads);
  JxlEncoder* encoder = session.Encoder();
  JxlEncoderFrameSettings* frame = jxl.JxlEncoderFrameSettingsCreate(encoder, nullptr);
  if (!frame || jxl.JxlEncoderStoreJPEGMetadata(encoder, JXL_TRUE) != JXL_ENC_SUCCESS ||
      jxl.JxlEncoderFrameSettingsSetOption(frame, JXL_ENC_FRAME_SETTING_EFFORT,
                                           std::clamp(effort, 1, 9)) != JXL_ENC_SUCCESS) {
    result.Refusal = session.ErrorText();
    return result;
  }
  if (jxl.JxlEncoderAddJPEGFrame(frame, jpeg.data(), jpeg.size()) != JXL_ENC_SUCCESS) {
    result.Refusal = "libjxl cannot take this JPEG (" + session.ErrorText() + ")";
    return result;
  }
  jxl.JxlEncoderCloseInput(encoder);
  if (const std::optional<std::string> failure = session.TakeOutput(result.File)) {
    result.File.clear();
    result.Refusal = "libjxl cannot take this JPEG (" + *failure + ")";
  }
  return result;
}

}  // namespace plumvex
