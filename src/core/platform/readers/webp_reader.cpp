// WebP decoder over libwebp. Lossy, lossless and extended files decode to
// 24 bits; alpha is composited over the reader's background. An animated file
// gives its first frame, composed on its canvas as a viewer shows it.
//
// Metadata: the EXIF and ICCP chunks become JPEG segments in JpegMarkers
// (picture_metadata.h), so that a result written from a WebP source carries
// them as it would from a JPEG; a file without them empties the list. WebP
// stores no resolution, so DpiX/DpiY are set to 0. The EXIF block's
// orientation is reported for ReadImage to turn the picture upright.
#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>
#include <string>
#include <vector>

#include "core/platform/exif_orientation.h"
#include "core/platform/picture_metadata.h"
#include "core/platform/pixel_memory.h"
#include "core/platform/readers/alpha_composite.h"
#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

// "RIFF", four bytes of size, "WEBP".
bool HasWebpMagic(std::span<const std::uint8_t> data) {
  static constexpr std::uint8_t kRiff[] = {'R', 'I', 'F', 'F'};
  static constexpr std::uint8_t kWebp[] = {'W', 'E', 'B', 'P'};
  return data.size() >= 12 && StartsWith(data, kRiff) && StartsWith(data.subspan(8), kWebp);
}

std::string StatusText(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY: return "not enough memory to decode the picture";
    case VP8_STATUS_NOT_ENOUGH_DATA: return "truncated WebP data";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported WebP feature";
    default: return "corrupt WebP data";
  }
}

struct TDemuxDelete {
  void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};
struct TAnimDecoderDelete {
  void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};
struct TDecBufferFree {
  void operator()(WebPDecBuffer* b) const { WebPFreeDecBuffer(b); }
};

TPictureMetadata ReadMetadata(const WebPData& webp) {
  TPictureMetadata metadata;
  std::unique_ptr<WebPDemuxer, TDemuxDelete> demux(WebPDemux(&webp));
  if (!demux) return metadata;
  WebPChunkIterator chunk;
  if (WebPDemuxGetChunk(demux.get(), "EXIF", 1, &chunk)) {
    metadata.Exif.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  if (WebPDemuxGetChunk(demux.get(), "ICCP", 1, &chunk)) {
    metadata.Icc.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  // Some writers keep the JPEG "Exif\0\0" prefix in the chunk; the block
  // proper starts at the TIFF header.
  static constexpr std::uint8_t kExifPrefix[] = {'E', 'x', 'i', 'f', 0, 0};
  if (StartsWith(metadata.Exif, kExifPrefix))
    metadata.Exif.erase(metadata.Exif.begin(), metadata.Exif.begin() + 6);
  return metadata;
}

// Lossy (VP8) data codes every 16 x 16 macroblock's prediction modes with
// fixed probabilities, which costs well over one bit per macroblock whatever
// the picture; a file too short for that claims a size its data cannot
// describe. (Lossless data has no such floor: a flat picture codes in a few
// bytes at any size.)
void CheckLossyData(std::span<const std::uint8_t> data, const WebPBitstreamFeatures& features) {
  // Format 0 is a still file whose image chunk the header parse did not
  // reach; it gets the lossy floor too, lossless data being the exception.
  if (features.format == 2 || features.has_animation) return;
  const std::uint64_t macroblocks =
      ((std::uint64_t(features.width) + 15) / 16) * ((std::uint64_t(features.height) + 15) / 16);
  if (std::uint64_t(data.size()) * 8 < macroblocks)
    Fail("WebP header claims more pixel data than the file holds");
}

// An animation's canvas beyond kFreeCanvasPixels may be at most this many
// times its first frame's area: a tiny frame in a huge canvas would otherwise
// ask for the largest picture from a few bytes.
constexpr std::uint64_t kFreeCanvasPixels = std::uint64_t(1) << 20;
constexpr std::uint64_t kCanvasPerFramePixels = 16;

void CheckCanvas(const WebPData& webp, std::uint64_t canvasPixels) {
  if (canvasPixels <= kFreeCanvasPixels) return;
  std::unique_ptr<WebPDemuxer, TDemuxDelete> demux(WebPDemux(&webp));
  WebPIterator frame;
  if (!demux || !WebPDemuxGetFrame(demux.get(), 1, &frame)) Fail("corrupt WebP animation");
  const std::uint64_t framePixels = std::uint64_t(frame.width) * std::uint64_t(frame.height);
  WebPDemuxReleaseIterator(&frame);
  if (canvasPixels > framePixels * kCanvasPerFramePixels)
    Fail("WebP animation canvas far larger than its first frame");
}

TBitmap DecodeStill(std::span<const std::uint8_t> data, const WebPBitstreamFeatures& features,
                    TColor background) {
  const int width = features.width;
  const int height = features.height;
  TBitmap bitmap = TBitmap::Uninitialized(width, height, 24);
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) Fail("cannot start the WebP decoder");
  std::unique_ptr<WebPDecBuffer, TDecBufferFree> output(&config.output);
  // Uncleared: the decoder writes every byte, and a file that ends early
  // fails before the buffer is read.
  std::vector<std::uint8_t, TPixelAllocator<std::uint8_t>> bgra;
  if (features.has_alpha) {
    bgra.resize(std::size_t(width) * 4 * std::size_t(height));
    config.output.colorspace = MODE_BGRA;
    config.output.u.RGBA.rgba = bgra.data();
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = bgra.size();
  } else {
    // The bitmap's memory holds the bottom row first, so the decoder writes
    // straight into it with the picture flipped.
    config.options.flip = 1;
    config.output.colorspace = MODE_BGR;
    config.output.u.RGBA.rgba = bitmap.Bits();
    config.output.u.RGBA.stride = int(bitmap.RowStride());
    config.output.u.RGBA.size = bitmap.ImageSize();
  }
  config.output.is_external_memory = 1;
  const VP8StatusCode status = WebPDecode(data.data(), data.size(), &config);
  if (status != VP8_STATUS_OK) Fail(StatusText(status));
  if (features.has_alpha)
    for (int y = 0; y < height; ++y)
      CompositeBgraRow(bgra.data() + std::size_t(width) * 4 * std::size_t(y), bitmap.Row(y),
                       width, background);
  return bitmap;
}

TBitmap DecodeFirstFrame(const WebPData& webp, TColor background) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) Fail("cannot start the WebP decoder");
  options.color_mode = MODE_BGRA;
  options.use_threads = 0;
  std::unique_ptr<WebPAnimDecoder, TAnimDecoderDelete> decoder(
      WebPAnimDecoderNew(&webp, &options));
  if (!decoder) Fail("corrupt WebP animation");
  WebPAnimInfo info;
  if (!WebPAnimDecoderGetInfo(decoder.get(), &info)) Fail("corrupt WebP animation");
  CheckPictureSize(info.canvas_width, info.canvas_height);
  CheckCanvas(webp, std::uint64_t(info.canvas_width) * info.canvas_height);
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp))
    Fail("corrupt or truncated WebP animation");
  const int width = int(info.canvas_width);
  const int height = int(info.canvas_height);
  TBitmap bitmap = TBitmap::Uninitialized(width, height, 24);
  for (int y = 0; y < height; ++y)
    CompositeBgraRow(canvas + std::size_t(width) * 4 * std::size_t(y), bitmap.Row(y), width,
                     background);
  return bitmap;
}

}  // namespace

TBitmap DecodeWebp(std::span<const std::uint8_t> data, TIOParamsVals& params,
                   const TReadOptions& options) {
  if (!HasWebpMagic(data)) Fail("not a WebP file");
  WebPBitstreamFeatures features;
  const VP8StatusCode status = WebPGetFeatures(data.data(), data.size(), &features);
  if (status != VP8_STATUS_OK) Fail(StatusText(status));
  CheckPictureSize(features.width, features.height);
  CheckLossyData(data, features);

  const WebPData webp{data.data(), data.size()};
  TBitmap bitmap = features.has_animation ? DecodeFirstFrame(webp, options.Background)
                                          : DecodeStill(data, features, options.Background);
  TRowProgress progress(options.OnProgress, bitmap.Height());
  progress.Update(bitmap.Height());

  const TPictureMetadata metadata = ReadMetadata(webp);
  params.JpegMarkers = MarkersFromMetadata(metadata);
  params.Orientation = ExifOrientation(metadata.Exif);
  params.DpiX = 0;
  params.DpiY = 0;
  return bitmap;
}

}  // namespace plumvex::readers
