/*
 * Encodes a bitmap as WebP with libwebp and appends the finished file to a byte vector.
 * WriteWebpStream brings the bitmap to 24 bits and hands it to EncodeTrueColor. EncodeTrueColor
 * sets up the config and picture, imports the pixels and encodes into a memory writer while
 * ProgressHook relays percent reports. It then appends the bitstream as it is, or first passes it
 * through AddMetadata for the EXIF and ICC chunks. Failures throw EInvalidGraphic and set
 * Aborting; a user stop returns false. Nothing reaches `stream` until the whole file is ready.
 */
#include "core/writers/webp_writer.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "core/platform/errors.h"
#include "core/platform/picture_metadata.h"

namespace plumvex {
namespace {

// What the progress hook needs: the caller's context, and an exception that
// the callback threw, kept until libwebp has returned.
struct TWebpHookState {
  TIOProgressContext* Context;
  std::exception_ptr Error;
};

// libwebp calls this during WebPEncode, and a 0 return makes it stop with
// VP8_ENC_ERROR_USER_ABORT. An exception from the callback must not pass through the C library, so
// it is stored and the encode is stopped; EncodeTrueColor rethrows it once WebPEncode has
// returned.
int ProgressHook(int percent, const WebPPicture* picture) {
  auto* state = static_cast<TWebpHookState*>(picture->user_data);
  if (state->Context->OnProgress) {
    try {
      state->Context->OnProgress(percent);
    } catch (...) {
      state->Error = std::current_exception();
      return 0;
    }
  }
  return state->Context->Aborting ? 0 : 1;
}

std::string EncodeErrorText(WebPEncodingError code) {
  switch (code) {
    case VP8_ENC_ERROR_OUT_OF_MEMORY:
    case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY: return "not enough memory";
    case VP8_ENC_ERROR_BAD_DIMENSION: return "picture size not supported by WebP (at most 16383x16383)";
    case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
    case VP8_ENC_ERROR_PARTITION_OVERFLOW: return "picture too complex for one VP8 partition";
    case VP8_ENC_ERROR_FILE_TOO_BIG: return "file larger than 4 GB";
    default: return "error code " + std::to_string(int(code));
  }
}

// Deleters for structs that live on the stack: each frees only the buffers libwebp allocated
// inside the struct, never the struct itself, so the guards below release them on every exit,
// thrown or returned.
struct TPictureFree {
  void operator()(WebPPicture* p) const { WebPPictureFree(p); }
};
struct TMemoryWriterFree {
  void operator()(WebPMemoryWriter* w) const { WebPMemoryWriterClear(w); }
};
struct TMuxDelete {
  void operator()(WebPMux* m) const { WebPMuxDelete(m); }
};

// Adds the EXIF and ICCP chunks to a finished bitstream; libwebpmux writes the
// VP8X header that announces them.
std::vector<std::uint8_t> AddMetadata(const std::uint8_t* data, std::size_t size,
                                      const TPictureMetadata& metadata) {
  const WebPData bitstream{data, size};
  // With copy_data 0 the mux refers to `data` instead of copying it, so the caller's buffer must
  // outlive `mux`; the same holds for the metadata vectors set as chunks below.
  std::unique_ptr<WebPMux, TMuxDelete> mux(WebPMuxCreate(&bitstream, 0));
  if (!mux) throw EInvalidGraphic("WebP encoder error: cannot add metadata");
  if (!metadata.Exif.empty()) {
    const WebPData exif{metadata.Exif.data(), metadata.Exif.size()};
    if (WebPMuxSetChunk(mux.get(), "EXIF", &exif, 0) != WEBP_MUX_OK)
      throw EInvalidGraphic("WebP encoder error: cannot add the EXIF chunk");
  }
  if (!metadata.Icc.empty()) {
    const WebPData icc{metadata.Icc.data(), metadata.Icc.size()};
    if (WebPMuxSetChunk(mux.get(), "ICCP", &icc, 0) != WEBP_MUX_OK)
      throw EInvalidGraphic("WebP encoder error: cannot add the ICC profile");
  }
  WebPData assembled{};
  if (WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK)
    throw EInvalidGraphic("WebP encoder error: cannot assemble the file");
  // libwebp allocates the assembled file; it is copied into the vector and freed at once, so
  // nothing of libwebp's outlives this call.
  std::vector<std::uint8_t> out(assembled.bytes, assembled.bytes + assembled.size);
  WebPDataClear(&assembled);
  return out;
}

bool EncodeTrueColor(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                     const TIOParamsVals& params, TIOProgressContext& context) {
  WebPConfig config;
  if (!WebPConfigInit(&config)) throw EInvalidGraphic("WebP encoder error: library mismatch");
  config.lossless = params.WebpLossless ? 1 : 0;
  // Out-of-range values are pulled into libwebp's ranges rather than rejected: a WebpQuality of
  // 150 becomes 100, a WebpMethod of -1 becomes 0.
  config.quality = float(std::clamp(params.WebpQuality, 0, 100));
  config.method = std::clamp(params.WebpMethod, 0, 6);
  if (!WebPValidateConfig(&config)) throw EInvalidGraphic("WebP encoder error: invalid settings");

  WebPPicture picture;
  if (!WebPPictureInit(&picture)) throw EInvalidGraphic("WebP encoder error: library mismatch");
  std::unique_ptr<WebPPicture, TPictureFree> pictureGuard(&picture);
  // The lossless coder works on ARGB, the lossy one on YUV; importing straight
  // into the one the coder uses avoids a second conversion.
  picture.use_argb = config.lossless;
  picture.width = bitmap.Width();
  picture.height = bitmap.Height();
  // The bitmap's rows lie bottom-up: start at the top row and step backwards.
  // The alpha plane's rows lie top-down without padding.
  const int stride = int(bitmap.RowStride());
  const bool imported = params.KeepAlpha && bitmap.HasAlpha()
                            ? WebPPictureImportBGRA(&picture, bitmap.AlphaRow(0), bitmap.Width() * 4)
                            : WebPPictureImportBGR(&picture, bitmap.Row(0), -stride);
  // An import failure is reported like an encode failure: Aborting is set and the message carries
  // libwebp's reason from picture.error_code.
  if (!imported) {
    context.Aborting = true;
    throw EInvalidGraphic("WebP encoder error: " + EncodeErrorText(picture.error_code));
  }

  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  std::unique_ptr<WebPMemoryWriter, TMemoryWriterFree> writerGuard(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  // The hook state lives in this frame, which outlasts WebPEncode, so the pointer in user_data
  // stays valid for every callback.
  TWebpHookState hook{&context, nullptr};
  picture.user_data = &hook;
  picture.progress_hook = ProgressHook;

  const bool encoded = WebPEncode(&config, &picture) != 0;
  // Checked before the result, so an exception from OnProgress surfaces as itself rather than as
  // the user abort that the hook's 0 return caused.
  if (hook.Error) std::rethrow_exception(hook.Error);
  if (!encoded) {
    // A stop requested through Aborting is not an error here: false is returned and no exception
    // is thrown.
    if (picture.error_code == VP8_ENC_ERROR_USER_ABORT) return false;
    context.Aborting = true;
    throw EInvalidGraphic("WebP encoder error: " + EncodeErrorText(picture.error_code));
  }

  const TPictureMetadata metadata =
      params.KeepMetadata ? MetadataFromMarkers(params.JpegMarkers) : TPictureMetadata{};
  if (metadata.Empty()) {
    stream.insert(stream.end(), writer.mem, writer.mem + writer.size);
  } else {
    try {
      const std::vector<std::uint8_t> file = AddMetadata(writer.mem, writer.size, metadata);
      stream.insert(stream.end(), file.begin(), file.end());
    } catch (...) {
      context.Aborting = true;
      throw;
    }
  }
  return true;
}

}  // namespace

bool WriteWebpStream(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                     const TIOParamsVals& params, TIOProgressContext& context) {
  // A 24-bit bitmap is encoded directly; any other depth, such as an 8-bit palette picture, goes
  // through the 24-bit copy from ToTrueColor.
  if (bitmap.BitsPerPixel() == 24) return EncodeTrueColor(stream, bitmap, params, context);
  const TBitmap expanded = ToTrueColor(bitmap);
  return EncodeTrueColor(stream, expanded, params, context);
}

}  // namespace plumvex
