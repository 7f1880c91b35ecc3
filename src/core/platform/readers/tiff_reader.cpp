// TIFF decoder over libtiff, reading from memory through TIFFClientOpenExt.
// Only the first image of the file is read.
//
// 1-bit bilevel pictures (one sample, min-is-white or min-is-black) stay
// 1-bit with a black/white palette, as the TIFF pipeline writes them; every
// other layout goes through libtiff's RGBA interface and comes back as
// 24 bits, alpha composited over the background colour and kept (straight)
// in the bitmap's alpha plane.
//
// Orientation: the picture is read as stored and the Orientation tag (1..8)
// reported for ReadImage to turn it upright.
//
// Resolution: XResolution/YResolution with ResolutionUnit inch or centimetre
// (converted) give DpiX/DpiY; no resolution, or unit "none", gives 0.
//
// Colour: the ICC profile tag is handed on as JPEG APP2 chunks in JpegMarkers
// (picture_metadata.h), as the other readers do; no other marker survives.
//
// libtiff's messages go to per-file handlers that keep the first error for
// the exception text; its process-wide handlers, which would print to stderr,
// are switched off once.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/platform/picture_metadata.h"
#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

constexpr std::uint8_t kTiffLittle[] = {'I', 'I', 42, 0};
constexpr std::uint8_t kTiffBig[] = {'M', 'M', 0, 42};
constexpr std::uint8_t kBigTiffLittle[] = {'I', 'I', 43, 0};
constexpr std::uint8_t kBigTiffBig[] = {'M', 'M', 0, 43};
// Upper bound for any single buffer libtiff allocates on the file's word.
constexpr tmsize_t kMaxLibtiffAlloc = tmsize_t(256) << 20;

// The memory file libtiff reads, and the first error it reported.
struct TTiffSource {
  std::span<const std::uint8_t> Data;
  toff_t Position = 0;
  std::string Error;
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t size) {
  auto* s = static_cast<TTiffSource*>(h);
  if (size <= 0 || s->Position >= s->Data.size()) return 0;
  const tmsize_t n = tmsize_t(std::min<std::uint64_t>(std::uint64_t(size), s->Data.size() - s->Position));
  std::memcpy(buf, s->Data.data() + s->Position, std::size_t(n));
  s->Position += toff_t(n);
  return n;
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }

toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
  auto* s = static_cast<TTiffSource*>(h);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = s->Position;
  if (whence == SEEK_END) base = s->Data.size();
  const std::uint64_t target = base + offset;  // libtiff passes negative offsets wrapped
  if (target > (std::uint64_t(1) << 62)) return toff_t(-1);
  s->Position = target;
  return target;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<TTiffSource*>(h)->Data.size(); }
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

int OnTiffError(TIFF*, void* user, const char* /*module*/, const char* fmt, va_list ap) {
  auto* s = static_cast<TTiffSource*>(user);
  if (s->Error.empty()) {
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, ap);
    s->Error = text;
  }
  return 1;  // handled: do not pass on to the process-wide handler
}

int OnTiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

void SilenceGlobalHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
  });
}

// Owns the open TIFF handle.
struct TTiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TTiffHandle = std::unique_ptr<TIFF, TTiffCloser>;

TTiffHandle Open(TTiffSource& src) {
  SilenceGlobalHandlers();
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxLibtiffAlloc);
  TIFFOpenOptionsSetErrorHandlerExtR(opts, OnTiffError, &src);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, OnTiffWarning, &src);
  TIFF* tif = TIFFClientOpenExt("memory", "rm", &src, ReadProc, WriteProc, SeekProc, CloseProc,
                                SizeProc, MapProc, UnmapProc, opts);
  TIFFOpenOptionsFree(opts);
  if (!tif) Fail("corrupt TIFF data: " + (src.Error.empty() ? std::string("cannot open") : src.Error));
  return TTiffHandle(tif);
}

[[noreturn]] void FailTiff(const TTiffSource& src, const char* what) {
  Fail(std::string(what) + (src.Error.empty() ? "" : ": " + src.Error));
}

void ReadResolution(TIFF* tif, TIOParamsVals& params) {
  float x = 0, y = 0;
  std::uint16_t unit = RESUNIT_INCH;
  params.DpiX = params.DpiY = 0;
  if (!TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) || !TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y))
    return;
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  const double scale = unit == RESUNIT_INCH ? 1.0 : unit == RESUNIT_CENTIMETER ? 2.54 : 0.0;
  params.DpiX = RoundDpi(x * scale);
  params.DpiY = RoundDpi(y * scale);
}

bool IsBilevel(TIFF* tif) {
  std::uint16_t bits = 1, samples = 1, photometric = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return false;
  return bits == 1 && samples == 1 && !TIFFIsTiled(tif) &&
         (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK);
}

TBitmap ReadBilevel(TIFF* tif, const TTiffSource& src, int width, int height,
                    TRowProgress& progress) {
  std::uint16_t photometric = PHOTOMETRIC_MINISWHITE;
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  const tmsize_t scanline = TIFFScanlineSize(tif);
  const std::size_t rowBytes = (std::size_t(width) + 7) / 8;
  if (scanline <= 0 || std::size_t(scanline) < rowBytes) FailTiff(src, "corrupt TIFF layout");
  std::vector<std::uint8_t> line(static_cast<std::size_t>(scanline));
  TBitmap bmp = MakeBlackWhiteBitmap(width, height);
  // Our palette has black at 0 and white at 1, as min-is-black stores them.
  const bool invert = photometric == PHOTOMETRIC_MINISWHITE;
  for (int y = 0; y < height; ++y) {
    if (TIFFReadScanline(tif, line.data(), std::uint32_t(y), 0) < 0)
      FailTiff(src, "corrupt or truncated TIFF data");
    std::uint8_t* dst = bmp.Row(y);
    for (std::size_t i = 0; i < rowBytes; ++i) dst[i] = invert ? std::uint8_t(~line[i]) : line[i];
    if (width % 8) dst[rowBytes - 1] &= std::uint8_t(0xFF << (8 - width % 8));
    progress.Update(y + 1);
  }
  return bmp;
}

// The Orientation tag, 1 when absent or outside 1..8.
int StoredOrientation(TIFF* tif) {
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  if (!TIFFGetField(tif, TIFFTAG_ORIENTATION, &orientation)) return 1;
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

TBitmap ReadRgba(TIFF* tif, const TTiffSource& src, int width, int height, TColor background,
                 TRowProgress& progress) {
  char reason[1024] = "";
  if (!TIFFRGBAImageOK(tif, reason)) Fail(std::string("unsupported TIFF layout: ") + reason);
  std::vector<std::uint32_t> raster(std::size_t(width) * std::size_t(height));
  // libtiff flips the raster from the file's orientation to the one asked
  // for, treating 5..8 as 1..4 (it never transposes). Asking for the file's
  // own one of 1..4 gives the rows as stored, which ReadImage turns upright.
  const int stored = StoredOrientation(tif);
  const int asIs = stored > 4 ? stored - 4 : stored;
  if (!TIFFReadRGBAImageOriented(tif, std::uint32_t(width), std::uint32_t(height), raster.data(),
                                 asIs, 0))
    FailTiff(src, "corrupt or truncated TIFF data");
  TBitmap bmp(width, height, 24);
  // Extra samples (alpha) are kept in the bitmap's alpha plane, straight.
  std::uint16_t extraCount = 0;
  const std::uint16_t* extraKinds = nullptr;
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds);
  const bool keepAlpha = extraCount > 0;
  if (keepAlpha) bmp.AddAlphaPlane();
  const int bg[3] = {GetBValue(background), GetGValue(background), GetRValue(background)};
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* src32 = raster.data() + std::size_t(y) * width;
    std::uint8_t* dst = bmp.Row(y);
    std::uint8_t* kept = keepAlpha ? bmp.AlphaRow(y) : nullptr;
    for (int x = 0; x < width; ++x, dst += 3) {
      const std::uint32_t p = src32[x];
      const int a = int(TIFFGetA(p));
      // libtiff hands back premultiplied colour: add the background's share.
      const int c[3] = {int(TIFFGetB(p)), int(TIFFGetG(p)), int(TIFFGetR(p))};
      for (int i = 0; i < 3; ++i)
        dst[i] = std::uint8_t(std::min(255, c[i] + (bg[i] * (255 - a) + 127) / 255));
      if (kept) {
        for (int i = 0; i < 3; ++i)
          kept[i] = a == 0 ? 0 : std::uint8_t(std::min(255, (c[i] * 255 + a / 2) / a));
        kept[3] = std::uint8_t(a);
        kept += 4;
      }
    }
    progress.Update(y + 1);
  }
  if (keepAlpha) bmp.RemoveAlphaPlaneIfOpaque();
  return bmp;
}

// The most one byte of strip data can expand to under each codec (LZW: a
// code of at least 9 bits emits at most 4096 bytes). A header that needs more
// than the file can hold is refused before the picture buffers exist. Codecs
// not listed (JPEG, ...) have no simple bound and get a policy one below.
std::uint64_t MaxExpansion(std::uint16_t compression) {
  switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 128;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032;
    case COMPRESSION_LZW: return 3641;
    default: return 0;
  }
}

// CCITT codes a row that repeats the one above in a single bit, whatever its
// width: every row costs at least one bit, but a blank page of the largest
// size fits in 2 KB. Beyond kFreeCcittPixels (twice a blank A3 page at 600 dpi) a
// picture must bring at least one byte per kMaxCcittPixelsPerByte pixels.
constexpr std::uint64_t kFreeCcittPixels = std::uint64_t(1) << 27;
constexpr std::uint64_t kMaxCcittPixelsPerByte = 8192;

// Codecs without a known expansion bound: past 4 megapixels, at least one
// byte per 4096 pixels.
constexpr std::uint64_t kFreeUnboundedPixels = std::uint64_t(1) << 22;
constexpr std::uint64_t kMaxUnboundedPixelsPerByte = 4096;

bool IsCcitt(std::uint16_t compression) {
  return compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW ||
         compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4;
}

void CheckDataSize(TIFF* tif, int height) {
  std::uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  const std::uint64_t fileSize = TIFFGetSizeProc(tif)(TIFFClientdata(tif));
  if (IsCcitt(compression)) {
    std::uint32_t width = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    if (std::uint64_t(height) > fileSize * 8 ||
        (pixels > kFreeCcittPixels && pixels / kMaxCcittPixelsPerByte > fileSize))
      Fail("TIFF header claims more pixel data than the file holds");
    return;
  }
  if (!TIFFIsCODECConfigured(compression)) Fail("unsupported TIFF compression " + std::to_string(compression));
  const std::uint64_t ratio = MaxExpansion(compression);
  if (ratio == 0) {
    // JPEG, ZSTD, LZMA and the rest have no simple bound either: the policy
    // of the other unbounded coders applies.
    std::uint32_t width = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    if (pixels > kFreeUnboundedPixels && pixels / kMaxUnboundedPixelsPerByte > fileSize)
      Fail("TIFF header claims more pixel data than the file holds");
    return;
  }
  if (TIFFIsTiled(tif)) return;
  const tmsize_t scanline = TIFFScanlineSize(tif);
  std::uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  const std::uint64_t needed = std::uint64_t(std::max<tmsize_t>(scanline, 0)) * height *
                               (planar == PLANARCONFIG_SEPARATE ? samples : 1);
  if (needed > fileSize * ratio) Fail("TIFF header claims more pixel data than the file holds");
}

}  // namespace

TBitmap DecodeTiff(std::span<const std::uint8_t> data, TIOParamsVals& params,
                   const TReadOptions& options) {
  if (!StartsWith(data, kTiffLittle) && !StartsWith(data, kTiffBig) &&
      !StartsWith(data, kBigTiffLittle) && !StartsWith(data, kBigTiffBig))
    Fail("not a TIFF file");
  TTiffSource src{data, 0, {}};
  TTiffHandle tif = Open(src);
  std::uint32_t width = 0, height = 0;
  if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height))
    FailTiff(src, "TIFF file without picture size");
  CheckPictureSize(width, height);
  CheckDataSize(tif.get(), int(height));
  TRowProgress progress(options.OnProgress, int(height));
  TBitmap bmp = IsBilevel(tif.get())
                    ? ReadBilevel(tif.get(), src, int(width), int(height), progress)
                    : ReadRgba(tif.get(), src, int(width), int(height), options.Background, progress);
  ReadResolution(tif.get(), params);
  params.Orientation = StoredOrientation(tif.get());
  TPictureMetadata metadata;
  std::uint32_t profileLength = 0;
  void* profile = nullptr;
  if (TIFFGetField(tif.get(), TIFFTAG_ICCPROFILE, &profileLength, &profile) && profile)
    metadata.Icc.assign(static_cast<const std::uint8_t*>(profile),
                        static_cast<const std::uint8_t*>(profile) + profileLength);
  params.JpegMarkers = MarkersFromMetadata(metadata);
  return bmp;
}

}  // namespace plumvex::readers
