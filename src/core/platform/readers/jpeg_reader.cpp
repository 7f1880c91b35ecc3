// JPEG decoder over libjpeg (IJG 6b interface, libjpeg-turbo build).
//
// Resolution: DpiX/DpiY come from the JFIF densities. Density unit 1 is dots
// per inch as stored; unit 2 is dots per centimetre, converted and rounded.
// Unit 0 gives only the pixel aspect ratio, and a file without JFIF header has
// no resolution at all: both set DpiX/DpiY to 0 ("unknown") so that a previous
// picture's resolution is not carried into the next file written.
//
// CMYK and YCCK: converted to sRGB through the file's own CMYK profile when
// it has one Little CMS can use, else by plain ink arithmetic. Either way the
// CMYK profile is left out of the markers handed back: the picture is RGB now,
// and a result carrying that profile would be misread.
//
// Truncation: libjpeg would pad a file that ends early with grey and only
// warn. Such a file is refused ("truncated JPEG data"), because a result read
// back from disk must show exactly what was written.
//
// Orientation: the EXIF APP1 segment's Orientation tag is reported for
// ReadImage to turn the picture upright.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// clang-format off: jpeglib.h needs <cstdio> first.
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "core/platform/colour_profile.h"
#include "core/platform/exif_orientation.h"
#include "core/platform/picture_metadata.h"
#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

constexpr std::uint8_t kJpegMagic[] = {0xFF, 0xD8, 0xFF};
constexpr int kAppMarkers = 16;

// libjpeg's error manager extended with the jump back into DecodeJpeg and the
// text of the error that ended decoding.
struct TJpegErrorManager {
  jpeg_error_mgr Base;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegErrorManager*>(cinfo->err);
  err->Base.format_message(cinfo, err->Message);
  std::longjmp(err->Jump, 1);
}

// Warnings are ignored, except that premature end of data ends the read.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<TJpegErrorManager*>(cinfo->err);
  if (level < 0 && err->Base.msg_code == JWRN_JPEG_EOF) {
    std::snprintf(err->Message, sizeof err->Message, "truncated JPEG data");
    std::longjmp(err->Jump, 1);
  }
}

// Everything the decode touches lives here, behind a pointer, so that its state
// is well defined after libjpeg jumps back to the setjmp point.
struct TJpegDecodeState {
  jpeg_decompress_struct Info{};
  TBitmap Bitmap;
  std::vector<std::uint8_t> Cmyk;
  std::unique_ptr<TSrgbTransform> CmykProfile;  // the file's CMYK profile, when usable
  std::vector<TJpegMarker> Markers;
};

// True when the marker right after SOI is APP0 (usually JFIF): that one the
// writer re-creates from its own settings, so it is not handed back.
bool FirstMarkerIsApp0(std::span<const std::uint8_t> data) {
  std::size_t i = 2;
  while (i < data.size() && data[i] == 0xFF) ++i;  // fill bytes before the code
  return i > 2 && i < data.size() && data[i] == JPEG_APP0;
}

void CollectMarkers(TJpegDecodeState& s, bool skipFirstApp0) {
  bool first = true;
  for (jpeg_saved_marker_ptr m = s.Info.marker_list; m; m = m->next) {
    const bool skip = first && skipFirstApp0 && m->marker == JPEG_APP0;
    first = false;
    if (skip) continue;
    s.Markers.push_back({int(m->marker), std::vector<std::uint8_t>(m->data, m->data + m->data_length)});
  }
}

// With Huffman coding every MCU costs at least one bit (the DC code of its
// first block), so a header that needs more than the file holds is refused
// before the picture buffer exists.
//
// Arithmetic coding has no such floor: a flat picture costs almost nothing,
// and the decoder feeds itself zeros once the data ends, so 127 bytes can
// claim the largest picture. Such files get a policy bound instead: past
// kFreeArithmeticPixels, at least one byte per kMaxArithmeticMcusPerByte MCUs.
constexpr std::uint64_t kFreeArithmeticPixels = std::uint64_t(1) << 20;
constexpr std::uint64_t kMaxArithmeticMcusPerByte = 64;

void CheckDataSize(const jpeg_decompress_struct& info, std::size_t fileSize) {
  const std::uint64_t mcuWidth = 8 * std::uint64_t(std::max(info.max_h_samp_factor, 1));
  const std::uint64_t mcuHeight = 8 * std::uint64_t(std::max(info.max_v_samp_factor, 1));
  const std::uint64_t mcus = ((info.image_width + mcuWidth - 1) / mcuWidth) *
                             ((info.image_height + mcuHeight - 1) / mcuHeight);
  if (info.arith_code) {
    const std::uint64_t pixels = std::uint64_t(info.image_width) * info.image_height;
    if (pixels > kFreeArithmeticPixels && mcus / kMaxArithmeticMcusPerByte > fileSize)
      Fail("JPEG header claims more pixel data than the file holds");
    return;
  }
  if (mcus / 8 > fileSize) Fail("JPEG header claims more pixel data than the file holds");
}

void ReadResolution(const jpeg_decompress_struct& info, TIOParamsVals& params) {
  switch (info.density_unit) {
    case 1:
      params.DpiX = RoundDpi(info.X_density);
      params.DpiY = RoundDpi(info.Y_density);
      break;
    case 2:
      params.DpiX = RoundDpi(info.X_density * 2.54);
      params.DpiY = RoundDpi(info.Y_density * 2.54);
      break;
    default:
      params.DpiX = 0;
      params.DpiY = 0;
      break;
  }
}

// Adobe writes CMYK (and YCCK, which libjpeg turns into CMYK) inverted: 255 is
// no ink. Other writers store plain ink amounts.
void CmykRowToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    bgr[0] = std::uint8_t((y * k + 127) / 255);
    bgr[1] = std::uint8_t((m * k + 127) / 255);
    bgr[2] = std::uint8_t((c * k + 127) / 255);
  }
}

void Decode(TJpegDecodeState& s, std::span<const std::uint8_t> data, TIOParamsVals& params,
            const TReadOptions& options) {
  jpeg_decompress_struct& info = s.Info;
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_save_markers(&info, JPEG_COM, 0xFFFF);
  for (int i = 0; i < kAppMarkers; ++i) jpeg_save_markers(&info, JPEG_APP0 + i, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  CheckPictureSize(info.image_width, info.image_height);
  CheckDataSize(info, data.size());
  // The saved markers live in libjpeg's per-image pool, which
  // jpeg_finish_decompress releases: copy them out now.
  CollectMarkers(s, FirstMarkerIsApp0(data));

  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&info);

  // Every row is written whole below (decoded or converted from CMYK).
  s.Bitmap = TBitmap::Uninitialized(int(info.output_width), int(info.output_height), 24);
  if (cmyk) {
    s.Cmyk.resize(std::size_t(info.output_width) * 4);
    s.CmykProfile = TSrgbTransform::Make(MetadataFromMarkers(s.Markers).Icc,
                                       info.saw_Adobe_marker ? TSourceLayout::slCmykInverted
                                                             : TSourceLayout::slCmyk);
    DropIccProfile(s.Markers);
  }
  TRowProgress progress(options.OnProgress, int(info.output_height));
  while (info.output_scanline < info.output_height) {
    const int y = int(info.output_scanline);
    JSAMPROW row = cmyk ? s.Cmyk.data() : s.Bitmap.Row(y);
    if (jpeg_read_scanlines(&info, &row, 1) != 1) Fail("truncated JPEG data");
    if (s.CmykProfile)
      s.CmykProfile->Apply(s.Cmyk.data(), s.Bitmap.Row(y), int(info.output_width));
    else if (cmyk)
      CmykRowToBgr(s.Cmyk.data(), s.Bitmap.Row(y), int(info.output_width), info.saw_Adobe_marker);
    progress.Update(y + 1);
  }
  jpeg_finish_decompress(&info);

  ReadResolution(info, params);
  params.JpegMarkers = std::move(s.Markers);
  params.Orientation = MarkersOrientation(params.JpegMarkers);
}

}  // namespace

TBitmap DecodeJpeg(std::span<const std::uint8_t> data, TIOParamsVals& params,
                   const TReadOptions& options) {
  if (!StartsWith(data, kJpegMagic)) Fail("not a JPEG file");
  TJpegErrorManager err;
  TJpegDecodeState state;
  state.Info.err = jpeg_std_error(&err.Base);
  err.Base.error_exit = OnJpegError;
  err.Base.emit_message = OnJpegMessage;
  err.Message[0] = '\0';
  jpeg_create_decompress(&state.Info);
  if (setjmp(err.Jump)) {
    jpeg_destroy_decompress(&state.Info);
    if (std::strncmp(err.Message, "truncated", 9) == 0) Fail(err.Message);
    Fail(std::string("corrupt JPEG data: ") + err.Message);
  }
  try {
    Decode(state, data, params, options);
  } catch (...) {
    jpeg_destroy_decompress(&state.Info);
    throw;
  }
  jpeg_destroy_decompress(&state.Info);
  return std::move(state.Bitmap);
}

}  // namespace plumvex::readers
