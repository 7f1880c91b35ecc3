#include "core/writers/jxl_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "core/colour/colour_profile.h"
#include "core/platform/errors.h"
#include "core/platform/exif_orientation.h"
#include "core/platform/jxl_loader.h"
#include "core/platform/picture_metadata.h"
#include "core/platform/usable_cores.h"

namespace plumvex {
namespace {

// The largest distance libjxl 0.7 accepts (later releases take up to 25).
constexpr float kMaxDistance = 15.0f;

// Destroys a libjxl encoder.
struct TEncoderDestroy {
  void operator()(JxlEncoder* encoder) const { Jxl().JxlEncoderDestroy(encoder); }
};
using TEncoder = std::unique_ptr<JxlEncoder, TEncoderDestroy>;

std::string EncoderErrorText(JxlEncoder* encoder) {
  switch (Jxl().JxlEncoderGetError(encoder)) {
    case JXL_ENC_ERR_OOM: return "not enough memory";
    case JXL_ENC_ERR_JBRD: return "the JPEG cannot be rebuilt from a JPEG XL file";
    case JXL_ENC_ERR_BAD_INPUT: return "invalid input (picture, JPEG or ICC profile)";
    case JXL_ENC_ERR_NOT_SUPPORTED: return "not supported by this libjxl";
    case JXL_ENC_ERR_API_USAGE: return "libjxl refused the settings";
    default: return "libjxl failed";
  }
}

// libjxl, loaded on the first JPEG XL file; when it cannot be, the writer
// stops with the loader's reason, which says what is missing.
const TJxl& LoadJxl(TIOProgressContext& context) {
  try {
    JxlThreads();
    return Jxl();
  } catch (const EInvalidGraphic&) {
    context.Aborting = true;
    throw;
  }
}

// An encoder with a thread pool of `threads` workers (0: every usable core).
struct TEncoderSession {
  explicit TEncoderSession(int threads)
      : Pool(threads > 0 ? threads : UsableCores()), Encoder(Jxl().JxlEncoderCreate(nullptr)) {
    if (!Encoder) throw EInvalidGraphic("JPEG XL encoder error: not enough memory");
    if (Jxl().JxlEncoderSetParallelRunner(Encoder.get(), Pool.Runner(), Pool.Opaque()) != JXL_ENC_SUCCESS)
      throw EInvalidGraphic("JPEG XL encoder error: cannot use the thread pool");
  }
  TJxlThreadPool Pool;
  TEncoder Encoder;
};

// Runs the encoder to its end, appending the file to `stream`. Returns the
// failure's text, `stream` then as it was.
std::optional<std::string> TakeOutput(JxlEncoder* encoder, std::vector<std::uint8_t>& stream) {
  const std::size_t start = stream.size();
  std::size_t used = 0;
  stream.resize(start + (std::size_t(1) << 16));
  for (;;) {
    std::uint8_t* next = stream.data() + start + used;
    std::size_t available = stream.size() - start - used;
    const JxlEncoderStatus status = Jxl().JxlEncoderProcessOutput(encoder, &next, &available);
    used = std::size_t(next - (stream.data() + start));
    if (status == JXL_ENC_SUCCESS) break;
    if (status != JXL_ENC_NEED_MORE_OUTPUT) {
      stream.resize(start);
      return EncoderErrorText(encoder);
    }
    stream.resize(start + std::max(used * 2, used + (std::size_t(1) << 16)));
  }
  stream.resize(start + used);
  return std::nullopt;
}

// The bitmap's pixels as libjxl takes them: top-down rows of red, green,
// blue (and alpha), without padding. The bitmap's rows lie bottom-up in
// blue, green, red; its alpha plane is a top-down block of blue, green, red,
// alpha.
std::vector<std::uint8_t> RgbRows(const TBitmap& bitmap, bool withAlpha) {
  const std::size_t width = std::size_t(bitmap.Width());
  const std::size_t channels = withAlpha ? 4 : 3;
  std::vector<std::uint8_t> rows(width * channels * std::size_t(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* in = withAlpha ? bitmap.AlphaRow(y) : bitmap.Row(y);
    std::uint8_t* out = rows.data() + width * channels * std::size_t(y);
    for (std::size_t x = 0; x < width; ++x, in += channels, out += channels) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      if (withAlpha) out[3] = in[3];
    }
  }
  return rows;
}

// The content of a JPEG XL "Exif" box: the offset of the TIFF header within
// the rest (0, big-endian) and the EXIF block.
std::vector<std::uint8_t> ExifBox(const std::vector<std::uint8_t>& exif) {
  std::vector<std::uint8_t> box(4, 0);
  box.insert(box.end(), exif.begin(), exif.end());
  return box;
}

bool EncodeTrueColor(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                     const TIOParamsVals& params, const TJxlEncoding& encoding,
                     TIOProgressContext& context) {
  const TJxl& jxl = LoadJxl(context);
  if (context.Aborting) return false;
  const auto fail = [&context](const std::string& reason) {
    context.Aborting = true;
    throw EInvalidGraphic("JPEG XL encoder error: " + reason);
  };
  TEncoderSession session(params.EncoderThreads);
  JxlEncoder* encoder = session.Encoder.get();

  const bool withAlpha = params.KeepAlpha && bitmap.HasAlpha();
  const bool lossless = encoding.Lossless || encoding.Quality >= 100;
  const TPictureMetadata metadata =
      params.KeepMetadata ? MetadataFromMarkers(params.JpegMarkers) : TPictureMetadata{};

  if (!metadata.Exif.empty() && jxl.JxlEncoderUseBoxes(encoder) != JXL_ENC_SUCCESS)
    fail(EncoderErrorText(encoder));
  JxlBasicInfo info;
  jxl.JxlEncoderInitBasicInfo(&info);
  info.xsize = std::uint32_t(bitmap.Width());
  info.ysize = std::uint32_t(bitmap.Height());
  info.bits_per_sample = 8;
  info.num_color_channels = 3;
  info.alpha_bits = withAlpha ? 8 : 0;
  info.num_extra_channels = withAlpha ? 1 : 0;
  info.alpha_premultiplied = JXL_FALSE;
  // Lossless needs the samples in their own colour space; lossy coding works
  // in XYB, which libjxl turns back into the stored profile's colours.
  info.uses_original_profile = lossless ? JXL_TRUE : JXL_FALSE;
  info.orientation = JXL_ORIENT_IDENTITY;
  if (jxl.JxlEncoderSetBasicInfo(encoder, &info) != JXL_ENC_SUCCESS) fail(EncoderErrorText(encoder));

  // A profile of another colour space than the RGB samples (a grey JPEG's)
  // cannot describe them: they are stored as sRGB, as they are shown.
  if (metadata.Icc.empty() || ProfileKindOf(metadata.Icc) != TProfileKind::pkRgb) {
    JxlColorEncoding srgb;
    jxl.JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    if (jxl.JxlEncoderSetColorEncoding(encoder, &srgb) != JXL_ENC_SUCCESS) fail(EncoderErrorText(encoder));
  } else if (jxl.JxlEncoderSetICCProfile(encoder, metadata.Icc.data(), metadata.Icc.size()) !=
             JXL_ENC_SUCCESS) {
    fail("the ICC profile cannot be stored (" + EncoderErrorText(encoder) + ")");
  }
  if (!metadata.Exif.empty()) {
    const std::vector<std::uint8_t> box = ExifBox(metadata.Exif);
    if (jxl.JxlEncoderAddBox(encoder, "Exif", box.data(), box.size(), JXL_FALSE) != JXL_ENC_SUCCESS)
      fail("the EXIF block cannot be stored (" + EncoderErrorText(encoder) + ")");
    jxl.JxlEncoderCloseBoxes(encoder);
  }

  JxlEncoderFrameSettings* frame = jxl.JxlEncoderFrameSettingsCreate(encoder, nullptr);
  if (!frame) fail("not enough memory");
  if (jxl.JxlEncoderFrameSettingsSetOption(frame, JXL_ENC_FRAME_SETTING_EFFORT,
                                           std::clamp(encoding.Effort, 1, 9)) != JXL_ENC_SUCCESS)
    fail(EncoderErrorText(encoder));
  const JxlEncoderStatus set = lossless ? jxl.JxlEncoderSetFrameLossless(frame, JXL_TRUE)
                                        : jxl.JxlEncoderSetFrameDistance(frame, JxlDistanceForQuality(encoding.Quality));
  if (set != JXL_ENC_SUCCESS) fail(EncoderErrorText(encoder));

  {
    const std::vector<std::uint8_t> rows = RgbRows(bitmap, withAlpha);
    const JxlPixelFormat format{withAlpha ? 4u : 3u, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    if (jxl.JxlEncoderAddImageFrame(frame, &format, rows.data(), rows.size()) != JXL_ENC_SUCCESS)
      fail(EncoderErrorText(encoder));
  }
  jxl.JxlEncoderCloseInput(encoder);
  if (const std::optional<std::string> failure = TakeOutput(encoder, stream)) fail(*failure);
  if (context.OnProgress) context.OnProgress(100);
  return true;
}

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

float JxlDistanceForQuality(int quality) {
  const float q = float(std::clamp(quality, 0, 100));
  if (q >= 100) return 0.0f;
  const float distance = q >= 30 ? 0.1f + (100 - q) * 0.09f : 53.0f / 3000.0f * q * q - 23.0f / 20.0f * q + 25.0f;
  return std::min(distance, kMaxDistance);
}

bool WriteJxlStream(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                    const TIOParamsVals& params, const TJxlEncoding& encoding,
                    TIOProgressContext& context) {
  try {
    if (bitmap.BitsPerPixel() == 24) return EncodeTrueColor(stream, bitmap, params, encoding, context);
    const TBitmap expanded = ToTrueColor(bitmap);
    return EncodeTrueColor(stream, expanded, params, encoding, context);
  } catch (const EInvalidGraphic&) {
    // The thread pool's and the encoder's own failures too.
    context.Aborting = true;
    throw;
  }
}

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
  JxlThreads();
  TEncoderSession session(threads);
  JxlEncoder* encoder = session.Encoder.get();
  JxlEncoderFrameSettings* frame = jxl.JxlEncoderFrameSettingsCreate(encoder, nullptr);
  if (!frame || jxl.JxlEncoderStoreJPEGMetadata(encoder, JXL_TRUE) != JXL_ENC_SUCCESS ||
      jxl.JxlEncoderFrameSettingsSetOption(frame, JXL_ENC_FRAME_SETTING_EFFORT,
                                           std::clamp(effort, 1, 9)) != JXL_ENC_SUCCESS) {
    result.Refusal = EncoderErrorText(encoder);
    return result;
  }
  if (jxl.JxlEncoderAddJPEGFrame(frame, jpeg.data(), jpeg.size()) != JXL_ENC_SUCCESS) {
    result.Refusal = "libjxl cannot take this JPEG (" + EncoderErrorText(encoder) + ")";
    return result;
  }
  jxl.JxlEncoderCloseInput(encoder);
  if (const std::optional<std::string> failure = TakeOutput(encoder, result.File)) {
    result.File.clear();
    result.Refusal = "libjxl cannot take this JPEG (" + *failure + ")";
  }
  return result;
}

}  // namespace plumvex
