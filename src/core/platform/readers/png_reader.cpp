// PNG decoder over libpng. Every colour type and bit depth is expanded to
// 8-bit RGBA by libpng's transformations; alpha is then composited over the
// reader's background colour, so a fully transparent pixel takes exactly that
// colour. The result is always 24 bits.
//
// Resolution: a pHYs chunk in pixels per metre gives DpiX/DpiY rounded to
// whole dots per inch; no pHYs, or one holding only the aspect ratio, gives 0.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

constexpr std::uint8_t kPngMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate cannot expand data by more than about 1032 to 1; a header that
// needs more than that from the bytes the file has cannot be genuine, and
// refusing it early avoids allocating for a picture that is not there.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// Where libpng reads from and where its error text is kept.
struct TPngSource {
  std::span<const std::uint8_t> Data;
  std::size_t Position = 0;
  std::string Error;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* src = static_cast<TPngSource*>(png_get_io_ptr(png));
  if (length > src->Data.size() - src->Position) png_error(png, "truncated PNG data");
  std::memcpy(out, src->Data.data() + src->Position, length);
  src->Position += length;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* src = static_cast<TPngSource*>(png_get_error_ptr(png));
  src->Error = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng's structures and our buffers, kept behind a pointer so that their
// state is well defined after libpng jumps back to the setjmp point.
struct TPngDecodeState {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  TBitmap Bitmap;
  std::vector<std::uint8_t> Pixels;  // RGBA rows: one row, or all of them when interlaced
};

std::uint8_t Over(int value, int alpha, int background) {
  return std::uint8_t((value * alpha + background * (255 - alpha) + 127) / 255);
}

void CompositeRow(const std::uint8_t* rgba, std::uint8_t* bgr, int width, TColor background) {
  const int bgR = GetRValue(background), bgG = GetGValue(background), bgB = GetBValue(background);
  for (int x = 0; x < width; ++x, rgba += 4, bgr += 3) {
    const int a = rgba[3];
    bgr[0] = Over(rgba[2], a, bgB);
    bgr[1] = Over(rgba[1], a, bgG);
    bgr[2] = Over(rgba[0], a, bgR);
  }
}

void ReadResolution(png_structp png, png_infop info, TIOParamsVals& params) {
  png_uint_32 x = 0, y = 0;
  int unit = 0;
  params.DpiX = 0;
  params.DpiY = 0;
  if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER) {
    params.DpiX = RoundDpi(x * 0.0254);
    params.DpiY = RoundDpi(y * 0.0254);
  }
}

void Decode(TPngDecodeState& s, TPngSource& src, TIOParamsVals& params,
            const TReadOptions& options) {
  png_structp png = s.Png;
  png_infop info = s.Info;
  png_set_read_fn(png, &src, ReadPngBytes);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  CheckPictureSize(width, height);
  const std::uint64_t rawBytes =
      std::uint64_t(height) * (1 + (std::uint64_t(width) * png_get_channels(png, info) *
                                        png_get_bit_depth(png, info) + 7) / 8);
  if (rawBytes > src.Data.size() * kMaxDeflateRatio + 1024)
    Fail("PNG header claims more pixel data than the file holds");

  png_set_expand(png);     // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_scale_16(png);   // 16 bits to 8 with rounding
  png_set_gray_to_rgb(png);
  // A picture without any transparency composites to its own colours, so it
  // is decoded as blue-green-red straight into the bitmap rows.
  const bool opaque = !(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) &&
                      !png_get_valid(png, info, PNG_INFO_tRNS);
  if (opaque)
    png_set_bgr(png);
  else
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t rowBytes = std::size_t(width) * (opaque ? 3 : 4);
  if (png_get_rowbytes(png, info) != rowBytes) Fail("unexpected PNG row layout");

  const bool interlaced = passes > 1;
  TRowProgress progress(options.OnProgress, int(height) * passes);
  if (opaque) {
    // Every pass writes its pixels into rows that libpng reads back on the
    // next pass, so the rows are whole after the last one; the padding is
    // zeroed by the allocation.
    s.Bitmap = TBitmap::Uninitialized(int(width), int(height), 24);
    for (int pass = 0; pass < passes; ++pass) {
      for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, s.Bitmap.Row(int(y)), nullptr);
        progress.Update(std::int64_t(pass) * height + y + 1);
      }
    }
    ReadResolution(png, info, params);
    return;
  }

  s.Bitmap = TBitmap::Uninitialized(int(width), int(height), 24);
  s.Pixels.assign(rowBytes * (interlaced ? height : 1), 0);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, s.Pixels.data() + (interlaced ? rowBytes * y : 0), nullptr);
      if (!interlaced)
        CompositeRow(s.Pixels.data(), s.Bitmap.Row(int(y)), int(width), options.Background);
      progress.Update(std::int64_t(pass) * height + y + 1);
    }
  }
  if (interlaced)
    for (png_uint_32 y = 0; y < height; ++y)
      CompositeRow(s.Pixels.data() + rowBytes * y, s.Bitmap.Row(int(y)), int(width),
                   options.Background);
  ReadResolution(png, info, params);
}

}  // namespace

TBitmap DecodePng(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options) {
  if (!StartsWith(data, kPngMagic)) Fail("not a PNG file");
  TPngSource src{data, 0, {}};
  TPngDecodeState state;
  state.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, OnPngError, OnPngWarning);
  if (!state.Png) Fail("cannot start the PNG decoder");
  state.Info = png_create_info_struct(state.Png);
  if (!state.Info) {
    png_destroy_read_struct(&state.Png, nullptr, nullptr);
    Fail("cannot start the PNG decoder");
  }
  if (setjmp(png_jmpbuf(state.Png))) {
    png_destroy_read_struct(&state.Png, &state.Info, nullptr);
    if (src.Error.rfind("truncated", 0) == 0) Fail(src.Error);
    Fail("corrupt PNG data: " + src.Error);
  }
  try {
    Decode(state, src, params, options);
  } catch (...) {
    png_destroy_read_struct(&state.Png, &state.Info, nullptr);
    throw;
  }
  png_destroy_read_struct(&state.Png, &state.Info, nullptr);
  return std::move(state.Bitmap);
}

}  // namespace plumvex::readers
