// PNG decoder over libpng. Every colour type and bit depth is expanded to
// 8-bit RGBA by libpng's transformations; alpha is then composited over the
// reader's background colour, so a fully transparent pixel takes exactly that
// colour. The result is always 24 bits; a picture with any pixel that is not
// fully opaque keeps its straight samples in the bitmap's alpha plane.
//
// Resolution: a pHYs chunk in pixels per metre gives DpiX/DpiY rounded to
// whole dots per inch; no pHYs, or one holding only the aspect ratio, gives 0.
//
// An eXIf chunk and an iCCP profile become the EXIF segment and APP2 chunks
// of JpegMarkers
// (picture_metadata.h), so that results carry them as they would from a
// JPEG; the EXIF orientation is reported for ReadImage to turn the picture
// upright. A file with neither gives no markers. libpng drops a profile it
// finds malformed, with a warning. The eXIf chunk belongs before the pixel
// data, but some tools append it after them; one found there (with a sound
// checksum) counts as well when there was none before.
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/readers/alpha_composite.h"
#include "core/platform/exif_orientation.h"
#include "core/platform/picture_metadata.h"
#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

constexpr std::uint8_t kPngMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate cannot expand data by more than about 1032 to 1; a header that
// needs more than that from the bytes the file has cannot be genuine, and
// refusing it early avoids allocating for a picture that is not there.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// Where libpng reads from (the bytes of a file in memory, or an open file
// read as it goes) and where its error text is kept.
struct TPngSource {
  std::span<const std::uint8_t> Data;
  std::size_t Position = 0;
  std::FILE* File = nullptr;
  std::string Error;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* src = static_cast<TPngSource*>(png_get_io_ptr(png));
  if (src->File) {
    if (std::fread(out, 1, length, src->File) != length) png_error(png, "truncated PNG data");
    return;
  }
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

// The eXIf chunk's block read with the header; empty when there is none.
std::span<const std::uint8_t> ExifChunk(png_structp png, png_infop info) {
  png_uint_32 size = 0;
  png_bytep exif = nullptr;
  if (!png_get_eXIf_1(png, info, &size, &exif) || !exif) return {};
  return {exif, size};
}

// The longest chunk the PNG format allows.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The first eXIf chunk after the pixel data of the PNG file `file`, found by
// walking its chunks (libpng stops reading at the end of the pixel data).
// Empty when there is none, or when the chunk list is damaged before it: the
// picture itself is sound either way.
std::span<const std::uint8_t> ExifAfterImageData(std::span<const std::uint8_t> file) {
  bool afterData = false;
  std::size_t at = sizeof kPngMagic;
  while (file.size() - at >= 12) {
    const std::uint32_t length = BigEndian32(file.data() + at);
    if (length > kMaxChunkLength || length > file.size() - at - 12) return {};
    const std::uint8_t* type = file.data() + at + 4;
    if (std::memcmp(type, "IEND", 4) == 0) return {};
    if (std::memcmp(type, "IDAT", 4) == 0) {
      afterData = true;
    } else if (afterData && std::memcmp(type, "eXIf", 4) == 0) {
      const uLong crc = crc32(crc32(0, nullptr, 0), type, uInt(length + 4));
      if (crc != BigEndian32(type + 4 + length)) return {};
      return file.subspan(at + 8, length);
    }
    at += std::size_t(length) + 12;
  }
  return {};
}

// `file` is the whole PNG file, or empty when it is read as it goes.
void ReadMetadata(png_structp png, png_infop info, std::span<const std::uint8_t> file,
                  TIOParamsVals& params) {
  TPictureMetadata metadata;
  std::span<const std::uint8_t> exif = ExifChunk(png, info);
  if (exif.empty()) exif = ExifAfterImageData(file);
  metadata.Exif.assign(exif.begin(), exif.end());
  png_charp name = nullptr;
  int compression = 0;
  png_bytep profile = nullptr;
  png_uint_32 length = 0;
  if (png_get_iCCP(png, info, &name, &compression, &profile, &length) && profile)
    metadata.Icc.assign(profile, profile + length);
  params.JpegMarkers = MarkersFromMetadata(metadata);
  if (!exif.empty()) params.Orientation = ExifOrientation(exif);
}

// The rows libpng hands out once PrepareRows has set its transformations.
struct TPngRows {
  png_uint_32 Width = 0;
  png_uint_32 Height = 0;
  bool Opaque = false;     // blue-green-red rows, else red-green-blue-alpha rows
  int Passes = 1;          // more than one for an interlaced file
  std::size_t RowBytes = 0;
};

// Reads the header of a file of `fileSize` bytes and asks libpng for 8-bit
// rows: every colour type and bit depth expanded, as blue-green-red when the
// picture has no transparency at all (then straight into bitmap rows), else
// as red-green-blue-alpha to be composited.
TPngRows PrepareRows(png_structp png, png_infop info, std::uint64_t fileSize) {
  png_read_info(png, info);
  TPngRows rows;
  rows.Width = png_get_image_width(png, info);
  rows.Height = png_get_image_height(png, info);
  CheckPictureSize(rows.Width, rows.Height);
  const std::uint64_t rawBytes =
      std::uint64_t(rows.Height) * (1 + (std::uint64_t(rows.Width) * png_get_channels(png, info) *
                                             png_get_bit_depth(png, info) + 7) / 8);
  if (rawBytes > fileSize * kMaxDeflateRatio + 1024)
    Fail("PNG header claims more pixel data than the file holds");

  png_set_expand(png);     // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_scale_16(png);   // 16 bits to 8 with rounding
  png_set_gray_to_rgb(png);
  rows.Opaque = !(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) &&
                !png_get_valid(png, info, PNG_INFO_tRNS);
  if (rows.Opaque)
    png_set_bgr(png);
  else
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  rows.Passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  rows.RowBytes = std::size_t(rows.Width) * (rows.Opaque ? 3 : 4);
  if (png_get_rowbytes(png, info) != rows.RowBytes) Fail("unexpected PNG row layout");
  return rows;
}

void Decode(TPngDecodeState& s, TPngSource& src, TIOParamsVals& params,
            const TReadOptions& options) {
  png_structp png = s.Png;
  png_infop info = s.Info;
  png_set_read_fn(png, &src, ReadPngBytes);
  const TPngRows layout = PrepareRows(png, info, src.Data.size());
  const png_uint_32 width = layout.Width;
  const png_uint_32 height = layout.Height;
  const bool opaque = layout.Opaque;
  const int passes = layout.Passes;
  const std::size_t rowBytes = layout.RowBytes;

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
    ReadMetadata(png, info, src.Data, params);
    return;
  }

  s.Bitmap = TBitmap::Uninitialized(int(width), int(height), 24);
  s.Bitmap.AddAlphaPlane();
  s.Pixels.assign(rowBytes * (interlaced ? height : 1), 0);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, s.Pixels.data() + (interlaced ? rowBytes * y : 0), nullptr);
      if (!interlaced) CompositeRgbaRowKeeping(s.Bitmap, int(y), s.Pixels.data(), options.Background);
      progress.Update(std::int64_t(pass) * height + y + 1);
    }
  }
  if (interlaced)
    for (png_uint_32 y = 0; y < height; ++y)
      CompositeRgbaRowKeeping(s.Bitmap, int(y), s.Pixels.data() + rowBytes * y, options.Background);
  // A tRNS colour that no pixel has leaves the picture opaque.
  s.Bitmap.RemoveAlphaPlaneIfOpaque();
  ReadResolution(png, info, params);
  ReadMetadata(png, info, src.Data, params);
}

// Whether the file decodes to `picture`, compared one row at a time as it is
// decoded. Only an opaque, non-interlaced file stored upright is compared
// (DecodePng reads such rows straight into the bitmap, so equal rows mean
// equal pictures); anything else answers false, for the caller to read the
// file whole.
bool CompareRows(TPngDecodeState& s, TPngSource& src, std::uint64_t fileSize,
                 const TBitmap& picture, const TReadOptions& options) {
  png_set_read_fn(s.Png, &src, ReadPngBytes);
  const TPngRows layout = PrepareRows(s.Png, s.Info, fileSize);
  if (!layout.Opaque || layout.Passes != 1 || picture.BitsPerPixel() != 24 ||
      ExifOrientation(ExifChunk(s.Png, s.Info)) != 1 ||
      int(layout.Width) != picture.Width() || int(layout.Height) != picture.Height())
    return false;
  TRowProgress progress(options.OnProgress, int(layout.Height));
  s.Pixels.resize(layout.RowBytes);
  for (png_uint_32 y = 0; y < layout.Height; ++y) {
    png_read_row(s.Png, s.Pixels.data(), nullptr);
    if (std::memcmp(s.Pixels.data(), picture.Row(int(y)), layout.RowBytes) != 0) return false;
    progress.Update(std::int64_t(y) + 1);
  }
  // An eXIf chunk after the pixel data would turn the picture on reading.
  png_read_end(s.Png, s.Info);
  return ExifOrientation(ExifChunk(s.Png, s.Info)) == 1;
}

// Runs `work` with a fresh libpng decoder over `src`; a libpng error comes
// back as EInvalidGraphic. `work` keeps everything it needs across libpng's
// jump in `state`, never in locals of its own.
template <class Work>
auto WithPngDecoder(TPngSource& src, TPngDecodeState& state, Work work) {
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
    auto outcome = work();
    png_destroy_read_struct(&state.Png, &state.Info, nullptr);
    return outcome;
  } catch (...) {
    png_destroy_read_struct(&state.Png, &state.Info, nullptr);
    throw;
  }
}

// Closes a file opened with fopen.
struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

TBitmap DecodePng(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options) {
  if (!StartsWith(data, kPngMagic)) Fail("not a PNG file");
  TPngSource src{data, 0, nullptr, {}};
  TPngDecodeState state;
  WithPngDecoder(src, state, [&] {
    Decode(state, src, params, options);
    return true;
  });
  return std::move(state.Bitmap);
}

bool PngFileDecodesTo(const std::filesystem::path& file, const TBitmap& picture,
                      const TReadOptions& options) {
  std::error_code error;
  const std::uint64_t fileSize = std::filesystem::file_size(file, error);
  if (error) return false;
  const std::unique_ptr<std::FILE, TFileCloser> stream(std::fopen(file.c_str(), "rb"));
  if (!stream) return false;
  std::uint8_t magic[sizeof kPngMagic];
  if (std::fread(magic, 1, sizeof magic, stream.get()) != sizeof magic ||
      std::memcmp(magic, kPngMagic, sizeof magic) != 0)
    return false;
  TPngSource src{{}, 0, stream.get(), {}};
  TPngDecodeState state;
  try {
    return WithPngDecoder(src, state, [&] {
      png_set_sig_bytes(state.Png, int(sizeof magic));
      return CompareRows(state, src, fileSize, picture, options);
    });
  } catch (const EInvalidGraphic&) {
    return false;  // not decodable: the caller's whole read reports why
  }
}

}  // namespace plumvex::readers
