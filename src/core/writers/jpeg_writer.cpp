#include "core/writers/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <string>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <jerror.h>

#include "core/platform/errors.h"
#include "core/platform/rgb_order.h"

namespace plumvex {
namespace {

// libjpeg reports errors by calling error_exit, which must not return: we jump
// back to the encoding function, which cleans up and turns the error into an
// exception. C++ exceptions must not cross libjpeg's C frames.
struct TJpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings and trace messages are of no use to the caller; they are dropped.
void JpegIgnoreMessage(j_common_ptr, int) {}

// Destination manager that grows a byte vector, so the file is written only once
// the whole stream is known to be good.
struct TVectorDestination {
  jpeg_destination_mgr pub;
  std::vector<std::uint8_t>* out;
  std::size_t start;  // size of *out when the encoder started
};

constexpr std::size_t kFirstChunk = 64 * 1024;

void DestInit(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<TVectorDestination*>(cinfo->dest);
  bool failed = false;
  try {
    dest->out->resize(dest->start + kFirstChunk);
  } catch (...) {
    failed = true;
  }
  if (failed) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
  dest->pub.next_output_byte = dest->out->data() + dest->start;
  dest->pub.free_in_buffer = kFirstChunk;
}

// Called when the whole buffer is full: double it and carry on after its end.
boolean DestEmpty(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<TVectorDestination*>(cinfo->dest);
  const std::size_t used = dest->out->size();
  bool failed = false;
  try {
    dest->out->resize(used + (used - dest->start));
  } catch (...) {
    failed = true;
  }
  if (failed) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
  dest->pub.next_output_byte = dest->out->data() + used;
  dest->pub.free_in_buffer = dest->out->size() - used;
  return TRUE;
}

void DestTerm(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<TVectorDestination*>(cinfo->dest);
  dest->out->resize(dest->out->size() - dest->pub.free_in_buffer);
}

J_COLOR_SPACE ColorSpaceOf(int code, bool& known) {
  known = true;
  switch (code) {
    case 0: return JCS_RGB;
    case 1: return JCS_GRAYSCALE;
    case 2: return JCS_YCbCr;
    case 3: return JCS_CMYK;
    case 4: return JCS_YCCK;
    default: known = false; return JCS_YCbCr;
  }
}

// Encodes a 24-bit bitmap. Everything with a destructor is made before setjmp,
// so the jump back on an error skips no destructor.
bool EncodeTrueColor(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                     const TIOParamsVals& params, TIOProgressContext& context) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
#if defined(JCS_EXTENSIONS)
  // libjpeg-turbo takes blue-green-red rows as they are and swaps inside its
  // colour conversion, with the same arithmetic: no copy per row here.
  constexpr bool kTakesBgr = true;
  std::vector<JSAMPLE> rowBuffer;
#else
  constexpr bool kTakesBgr = false;
  std::vector<JSAMPLE> rowBuffer(std::size_t(width) * 3 + 3);
#endif
  const std::size_t streamStart = stream.size();

  jpeg_compress_struct cinfo{};
  TJpegErrorManager err{};
  TVectorDestination dest{};

  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegErrorExit;
  err.pub.emit_message = JpegIgnoreMessage;

  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    context.Aborting = true;
    stream.resize(streamStart);
    throw EInvalidGraphic(std::string("JPEG encoder error: ") + err.message);
  }

  jpeg_create_compress(&cinfo);
  dest.pub.init_destination = DestInit;
  dest.pub.empty_output_buffer = DestEmpty;
  dest.pub.term_destination = DestTerm;
  dest.out = &stream;
  dest.start = streamStart;
  cinfo.dest = &dest.pub;

  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = 3;
#if defined(JCS_EXTENSIONS)
  cinfo.in_color_space = JCS_EXT_BGR;
#else
  cinfo.in_color_space = JCS_RGB;
#endif
  jpeg_set_defaults(&cinfo);

  bool knownSpace = false;
  const J_COLOR_SPACE space = ColorSpaceOf(params.JpegColorSpace, knownSpace);
  if (knownSpace) jpeg_set_colorspace(&cinfo, space);

  // JFIF densities in dots per inch; the file format holds 16 bits each.
  cinfo.density_unit = 1;
  cinfo.X_density = UINT16(params.DpiX);
  cinfo.Y_density = UINT16(params.DpiY);

  switch (params.JpegDctMethod) {
    case 0: cinfo.dct_method = JDCT_ISLOW; break;
    case 1: cinfo.dct_method = JDCT_IFAST; break;
    case 2: cinfo.dct_method = JDCT_FLOAT; break;
    default: break;  // keep the library's default
  }
  cinfo.optimize_coding = params.JpegOptimalHuffman ? TRUE : FALSE;
  cinfo.smoothing_factor = params.JpegSmooth;
  // force_baseline keeps every quantisation entry in 1..255, even at quality 1.
  jpeg_set_quality(&cinfo, params.JpegQuality, TRUE);
  if (params.JpegProgressive) jpeg_simple_progression(&cinfo);

  jpeg_start_compress(&cinfo, TRUE);
  if (params.KeepMetadata)
    for (const TJpegMarker& marker : params.JpegMarkers)
      jpeg_write_marker(&cinfo, marker.Code, marker.Data.data(),
                        static_cast<unsigned int>(marker.Data.size()));

  // The per-row share is worked out in extended precision and kept as a double,
  // and the product is formed in extended precision again: that is what makes
  // a 9-row picture end at 99 rather than 100, as the progress bar expects.
  const double percentPerRow = double(100.0L / (long double)height);
  JDIMENSION rowsDone = 0;
  while (cinfo.next_scanline < cinfo.image_height) {
    const std::uint8_t* bgr = bitmap.Row(int(cinfo.next_scanline));
    JSAMPROW row;
    if constexpr (kTakesBgr) {
      // The library only reads input rows.
      row = const_cast<JSAMPLE*>(bgr);
    } else {
      CopySwappingRedBlue(bgr, rowBuffer.data(), std::size_t(width));
      row = rowBuffer.data();
    }
    rowsDone += jpeg_write_scanlines(&cinfo, &row, 1);
    if (context.OnProgress) {
      try {
        context.OnProgress(int((long double)rowsDone * (long double)percentPerRow));
      } catch (...) {
        jpeg_destroy_compress(&cinfo);
        stream.resize(streamStart);
        throw;
      }
    }
    if (context.Aborting) break;
  }

  const bool complete = !context.Aborting;
  if (complete)
    jpeg_finish_compress(&cinfo);
  else
    stream.resize(streamStart);
  jpeg_destroy_compress(&cinfo);
  return complete;
}

}  // namespace

bool WriteJpegStream(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                     const TIOParamsVals& params, TIOProgressContext& context) {
  if (bitmap.BitsPerPixel() == 24) return EncodeTrueColor(stream, bitmap, params, context);
  // 1-bit pictures (and any other depth handed in) go through a 24-bit copy.
  const TBitmap expanded = ToTrueColor(bitmap);
  return EncodeTrueColor(stream, expanded, params, context);
}

}  // namespace plumvex
