#include "core/writers/jxl_writer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/platform/colour_profile.h"
#include "core/platform/errors.h"
#include "core/platform/jxl_loader.h"
#include "core/platform/picture_metadata.h"
#include "core/writers/jxl_encoder.h"

namespace plumvex {
namespace {

// The largest distance libjxl 0.7 accepts (later releases take up to 25).
constexpr float kMaxDistance = 15.0f;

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
  // libjxl is loaded on the first JPEG XL file; when it cannot be, the
  // writer stops with the loader's reason, which says what is missing.
  const TJxl& jxl = Jxl();
  if (context.Aborting) return false;
  const auto fail = [&context](const std::string& reason) {
    context.Aborting = true;
    throw EInvalidGraphic("JPEG XL encoder error: " + reason);
  };
  const TJxlEncoderSession session(params.EncoderThreads);
  JxlEncoder* encoder = session.Encoder();

  const bool withAlpha = params.KeepAlpha && bitmap.HasAlpha();
  const bool lossless = encoding.Lossless || encoding.Quality >= 100;
  const TPictureMetadata metadata =
      params.KeepMetadata ? MetadataFromMarkers(params.JpegMarkers) : TPictureMetadata{};

  if (!metadata.Exif.empty() && jxl.JxlEncoderUseBoxes(encoder) != JXL_ENC_SUCCESS)
    fail(session.ErrorText());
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
  if (jxl.JxlEncoderSetBasicInfo(encoder, &info) != JXL_ENC_SUCCESS) fail(session.ErrorText());

  // A profile of another colour space than the RGB samples (a grey JPEG's)
  // cannot describe them: they are stored as sRGB, as they are shown.
  if (metadata.Icc.empty() || ProfileKindOf(metadata.Icc) != TProfileKind::pkRgb) {
    JxlColorEncoding srgb;
    jxl.JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    if (jxl.JxlEncoderSetColorEncoding(encoder, &srgb) != JXL_ENC_SUCCESS) fail(session.ErrorText());
  } else if (jxl.JxlEncoderSetICCProfile(encoder, metadata.Icc.data(), metadata.Icc.size()) !=
             JXL_ENC_SUCCESS) {
    fail("the ICC profile cannot be stored (" + session.ErrorText() + ")");
  }
  if (!metadata.Exif.empty()) {
    const std::vector<std::uint8_t> box = ExifBox(metadata.Exif);
    if (jxl.JxlEncoderAddBox(encoder, "Exif", box.data(), box.size(), JXL_FALSE) != JXL_ENC_SUCCESS)
      fail("the EXIF block cannot be stored (" + session.ErrorText() + ")");
    jxl.JxlEncoderCloseBoxes(encoder);
  }

  JxlEncoderFrameSettings* frame = jxl.JxlEncoderFrameSettingsCreate(encoder, nullptr);
  if (!frame) fail("not enough memory");
  if (jxl.JxlEncoderFrameSettingsSetOption(frame, JXL_ENC_FRAME_SETTING_EFFORT,
                                           std::clamp(encoding.Effort, 1, 9)) != JXL_ENC_SUCCESS)
    fail(session.ErrorText());
  const JxlEncoderStatus set = lossless ? jxl.JxlEncoderSetFrameLossless(frame, JXL_TRUE)
                                        : jxl.JxlEncoderSetFrameDistance(frame, JxlDistanceForQuality(encoding.Quality));
  if (set != JXL_ENC_SUCCESS) fail(session.ErrorText());

  {
    const std::vector<std::uint8_t> rows = RgbRows(bitmap, withAlpha);
    const JxlPixelFormat format{withAlpha ? 4u : 3u, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    if (jxl.JxlEncoderAddImageFrame(frame, &format, rows.data(), rows.size()) != JXL_ENC_SUCCESS)
      fail(session.ErrorText());
  }
  jxl.JxlEncoderCloseInput(encoder);
  if (const std::optional<std::string> failure = session.TakeOutput(stream)) fail(*failure);
  if (context.OnProgress) context.OnProgress(100);
  return true;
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

}  // namespace plumvex
