#include "core/writers/avif_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "core/platform/avif_loader.h"
#include "core/platform/errors.h"
#include "core/platform/picture_metadata.h"
#include "core/platform/usable_cores.h"

namespace plumvex {
namespace {

struct TImageDestroy {
  void operator()(avifImage* image) const { Avif().avifImageDestroy(image); }
};
struct TEncoderDestroy {
  void operator()(avifEncoder* encoder) const { Avif().avifEncoderDestroy(encoder); }
};

[[noreturn]] void Fail(TIOProgressContext& context, const std::string& reason) {
  context.Aborting = true;
  throw EInvalidGraphic("AVIF encoder error: " + reason);
}

// libavif, loaded on the first AVIF file; when it cannot be, the writer stops
// with the loader's reason, which says what is missing.
const TAvif& LoadAvif(TIOProgressContext& context) {
  try {
    return Avif();
  } catch (const EInvalidGraphic&) {
    context.Aborting = true;
    throw;
  }
}

bool EncodeTrueColor(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                     const TIOParamsVals& params, TIOProgressContext& context) {
  const TAvif& avif = LoadAvif(context);
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  std::unique_ptr<avifImage, TImageDestroy> image(
      avif.avifImageCreate(std::uint32_t(width), std::uint32_t(height), 8,
                           params.AvifChroma444 ? AVIF_PIXEL_FORMAT_YUV444 : AVIF_PIXEL_FORMAT_YUV420));
  if (!image) Fail(context, "not enough memory");
  image->yuvRange = AVIF_RANGE_FULL;
  image->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_BT601;

  const TPictureMetadata metadata =
      params.KeepMetadata ? MetadataFromMarkers(params.JpegMarkers) : TPictureMetadata{};
  if (metadata.Icc.empty()) {
    image->colorPrimaries = AVIF_COLOR_PRIMARIES_BT709;
    image->transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_SRGB;
  } else {
    avif.avifImageSetProfileICC(image.get(), metadata.Icc.data(), metadata.Icc.size());
  }
  if (!metadata.Exif.empty())
    avif.avifImageSetMetadataExif(image.get(), metadata.Exif.data(), metadata.Exif.size());
  // libavif turns an EXIF orientation into 'irot'/'imir' boxes; the picture
  // written is upright already, so no viewer may turn it again.
  image->transformFlags &= ~avifTransformFlags(AVIF_TRANSFORM_IROT | AVIF_TRANSFORM_IMIR);

  // libavif reads top-down rows of blue, green, red; the bitmap's rows lie
  // bottom-up and padded, so they are gathered into one top-down block first.
  const std::size_t rowBytes = std::size_t(width) * 3;
  std::vector<std::uint8_t> rows(rowBytes * std::size_t(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(rows.data() + rowBytes * std::size_t(y), bitmap.Row(y), rowBytes);
  avifRGBImage rgb;
  avif.avifRGBImageSetDefaults(&rgb, image.get());
  rgb.format = AVIF_RGB_FORMAT_BGR;
  rgb.depth = 8;
  rgb.pixels = rows.data();
  rgb.rowBytes = std::uint32_t(rowBytes);
  avifResult result = avif.avifImageRGBToYUV(image.get(), &rgb);
  if (result != AVIF_RESULT_OK) Fail(context, avif.avifResultToString(result));
  std::vector<std::uint8_t>().swap(rows);
  if (context.Aborting) return false;

  std::unique_ptr<avifEncoder, TEncoderDestroy> encoder(avif.avifEncoderCreate());
  if (!encoder) Fail(context, "not enough memory");
  encoder->maxThreads = params.EncoderThreads > 0 ? params.EncoderThreads : UsableCores();
  encoder->speed = std::clamp(params.AvifSpeed, AVIF_SPEED_SLOWEST, AVIF_SPEED_FASTEST);
  const int quantizer = AvifQuantizerForQuality(params.AvifQuality);
  encoder->minQuantizer = quantizer;
  encoder->maxQuantizer = quantizer;

  avifRWData output = AVIF_DATA_EMPTY;
  result = avif.avifEncoderWrite(encoder.get(), image.get(), &output);
  if (result != AVIF_RESULT_OK) {
    avif.avifRWDataFree(&output);
    Fail(context, avif.avifResultToString(result));
  }
  try {
    stream.insert(stream.end(), output.data, output.data + output.size);
  } catch (...) {
    avif.avifRWDataFree(&output);
    throw;
  }
  avif.avifRWDataFree(&output);
  if (context.OnProgress) context.OnProgress(100);
  return true;
}

}  // namespace

int AvifQuantizerForQuality(int quality) {
  const int q = std::clamp(quality, 0, 100);
  return ((100 - q) * AVIF_QUANTIZER_WORST_QUALITY + 50) / 100;
}

bool WriteAvifStream(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                     const TIOParamsVals& params, TIOProgressContext& context) {
  if (bitmap.BitsPerPixel() == 24) return EncodeTrueColor(stream, bitmap, params, context);
  const TBitmap expanded = ToTrueColor(bitmap);
  return EncodeTrueColor(stream, expanded, params, context);
}

}  // namespace plumvex
