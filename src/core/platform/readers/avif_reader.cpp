// AVIF decoder over libavif (with the AV1 decoder it picks). Any bit depth and
// chroma layout decodes to 8-bit blue, green, red; alpha is composited over
// the reader's background and, where a pixel is not opaque, kept in the
// bitmap's alpha plane. An image sequence gives its first frame.
//
// Transforms: a clean aperture ('clap') crops the decoded picture; the
// rotation and mirroring that follow it ('irot', 'imir') are reported as the
// equivalent EXIF orientation for ReadImage to turn the picture upright. The
// EXIF block's own Orientation tag is not used: in HEIF files the boxes
// decide, as browsers show them.
//
// Metadata: the EXIF and ICC items become JPEG segments in JpegMarkers
// (picture_metadata.h), so that a result written from an AVIF source carries
// them as it would from a JPEG; a file without them empties the list. A file
// that states its colours as code points (nclx) rather than a profile gets
// the profile those describe (cicp_profile.h) unless they are sRGB. The
// resolution is not read, so DpiX/DpiY are set to 0.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/avif_loader.h"
#include "core/platform/cicp_profile.h"
#include "core/platform/picture_metadata.h"
#include "core/platform/readers/alpha_composite.h"
#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"
#include "core/platform/usable_cores.h"

namespace plumvex::readers {
namespace {

struct TDecoderDestroy {
  void operator()(avifDecoder* d) const { Avif().avifDecoderDestroy(d); }
};

[[noreturn]] void FailWith(const char* what, avifResult result, const avifDecoder& decoder) {
  if (result == AVIF_RESULT_OUT_OF_MEMORY) Fail("not enough memory to decode the picture");
  if (result == AVIF_RESULT_TRUNCATED_DATA) Fail("truncated AVIF data");
  std::string reason = std::string(what) + ": " + Avif().avifResultToString(result);
  if (decoder.diag.error[0] != '\0') reason += std::string(" (") + decoder.diag.error + ")";
  Fail(reason);
}

// The EXIF orientation that shows the picture as 'irot' then 'imir' do.
// irot turns counter-clockwise by angle quarters; imir mode 0 exchanges top
// and bottom, mode 1 left and right.
int OrientationOf(const avifImage& image) {
  static constexpr int kByTurnAndMirror[4][3] = {
      // no mirror, top-bottom, left-right
      {1, 4, 2},  // not turned
      {8, 5, 7},  // a quarter counter-clockwise
      {3, 2, 4},  // half
      {6, 7, 5},  // three quarters counter-clockwise
  };
  const int turn = image.transformFlags & AVIF_TRANSFORM_IROT ? image.irot.angle & 3 : 0;
  const int mirror = image.transformFlags & AVIF_TRANSFORM_IMIR ? 1 + (image.imir.mode & 1) : 0;
  return kByTurnAndMirror[turn][mirror];
}

// The part of the decoded picture its clean aperture keeps; the whole picture
// when there is none or it is not valid (the picture itself is sound).
avifCropRect VisibleRect(const avifImage& image) {
  avifCropRect rect{0, 0, image.width, image.height};
  if (!(image.transformFlags & AVIF_TRANSFORM_CLAP)) return rect;
  avifCropRect clap{};
  avifDiagnostics diag{};
  if (Avif().avifCropRectConvertCleanApertureBox(&clap, &image.clap, image.width, image.height,
                                                 image.yuvFormat, &diag) &&
      clap.width > 0 && clap.height > 0 && clap.width <= image.width &&
      clap.height <= image.height && clap.x <= image.width - clap.width &&
      clap.y <= image.height - clap.height)
    rect = clap;
  return rect;
}

TPictureMetadata ReadMetadata(const avifImage& image) {
  TPictureMetadata metadata;
  metadata.Icc.assign(image.icc.data, image.icc.data + image.icc.size);
  if (metadata.Icc.empty())
    metadata.Icc = ProfileOfCicp(int(image.colorPrimaries), int(image.transferCharacteristics));
  metadata.Exif.assign(image.exif.data, image.exif.data + image.exif.size);
  static constexpr std::uint8_t kExifPrefix[] = {'E', 'x', 'i', 'f', 0, 0};
  if (StartsWith(metadata.Exif, kExifPrefix))
    metadata.Exif.erase(metadata.Exif.begin(), metadata.Exif.begin() + 6);
  return metadata;
}

}  // namespace

TBitmap DecodeAvif(std::span<const std::uint8_t> data, TIOParamsVals& params,
                   const TReadOptions& options) {
  // Loads libavif on the first AVIF file, or refuses the file saying why.
  const TAvif& avif = Avif();
  const avifROData input{data.data(), data.size()};
  if (!avif.avifPeekCompatibleFileType(&input)) Fail("not an AVIF file");

  std::unique_ptr<avifDecoder, TDecoderDestroy> decoder(avif.avifDecoderCreate());
  if (!decoder) Fail("cannot start the AVIF decoder");
  decoder->maxThreads = UsableCores();
  // The decoder refuses larger pictures itself before allocating their planes.
  decoder->imageSizeLimit = std::uint32_t(kMaxPixels);
  avifResult result = avif.avifDecoderSetIOMemory(decoder.get(), data.data(), data.size());
  if (result != AVIF_RESULT_OK) FailWith("cannot read AVIF data", result, *decoder);
  result = avif.avifDecoderParse(decoder.get());
  if (result != AVIF_RESULT_OK) FailWith("corrupt AVIF data", result, *decoder);
  CheckPictureSize(decoder->image->width, decoder->image->height);
  result = avif.avifDecoderNextImage(decoder.get());
  if (result != AVIF_RESULT_OK) FailWith("corrupt AVIF data", result, *decoder);

  const avifImage& image = *decoder->image;
  CheckPictureSize(image.width, image.height);
  const int width = int(image.width);
  const int height = int(image.height);
  const bool alpha = image.alphaPlane != nullptr;
  const std::size_t rowBytes = std::size_t(width) * (alpha ? 4 : 3);
  std::vector<std::uint8_t> pixels(rowBytes * std::size_t(height));
  avifRGBImage rgb;
  avif.avifRGBImageSetDefaults(&rgb, &image);
  rgb.format = alpha ? AVIF_RGB_FORMAT_BGRA : AVIF_RGB_FORMAT_BGR;
  rgb.depth = 8;
  rgb.pixels = pixels.data();
  rgb.rowBytes = std::uint32_t(rowBytes);
  result = avif.avifImageYUVToRGB(&image, &rgb);
  if (result != AVIF_RESULT_OK) FailWith("cannot convert AVIF colours", result, *decoder);

  const avifCropRect visible = VisibleRect(image);
  const std::size_t pixelBytes = alpha ? 4 : 3;
  TBitmap bitmap = TBitmap::Uninitialized(int(visible.width), int(visible.height), 24);
  if (alpha) bitmap.AddAlphaPlane();
  TRowProgress progress(options.OnProgress, bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* row =
        pixels.data() + rowBytes * (visible.y + std::size_t(y)) + pixelBytes * visible.x;
    if (alpha)
      CompositeBgraRowKeeping(bitmap, y, row, options.Background);
    else
      std::memcpy(bitmap.Row(y), row, std::size_t(bitmap.Width()) * 3);
    progress.Update(y + 1);
  }
  bitmap.RemoveAlphaPlaneIfOpaque();

  params.JpegMarkers = MarkersFromMetadata(ReadMetadata(image));
  params.Orientation = OrientationOf(image);
  params.DpiX = 0;
  params.DpiY = 0;
  return bitmap;
}

}  // namespace plumvex::readers
