// WriteTiffStream: hands a TTiffGraphic to libtiff with a fixed set of tags,
// through client procedures over an in-memory stream.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/writers/tiff_graphic.h"

namespace plumvex {
namespace {

// The growing file behind the libtiff handle.
struct TMemoryStream {
  std::vector<std::uint8_t> Data;
  std::uint64_t Position = 0;
};

tmsize_t StreamRead(thandle_t h, void* buffer, tmsize_t size) {
  auto* s = static_cast<TMemoryStream*>(h);
  if (size <= 0 || s->Position >= s->Data.size()) return 0;
  const std::uint64_t n = std::min<std::uint64_t>(std::uint64_t(size), s->Data.size() - s->Position);
  std::memcpy(buffer, s->Data.data() + s->Position, std::size_t(n));
  s->Position += n;
  return tmsize_t(n);
}

tmsize_t StreamWrite(thandle_t h, void* buffer, tmsize_t size) {
  auto* s = static_cast<TMemoryStream*>(h);
  if (size < 0) return -1;
  const std::uint64_t end = s->Position + std::uint64_t(size);
  try {
    if (end > s->Data.size()) s->Data.resize(std::size_t(end));
  } catch (const std::bad_alloc&) {
    return -1;  // libtiff reports the short write as its own error
  }
  std::memcpy(s->Data.data() + s->Position, buffer, std::size_t(size));
  s->Position = end;
  return size;
}

toff_t StreamSeek(thandle_t h, toff_t offset, int whence) {
  auto* s = static_cast<TMemoryStream*>(h);
  std::int64_t base = 0;
  if (whence == SEEK_CUR) base = std::int64_t(s->Position);
  if (whence == SEEK_END) base = std::int64_t(s->Data.size());
  const std::int64_t target = base + std::int64_t(offset);
  if (target < 0) return toff_t(-1);
  s->Position = std::uint64_t(target);
  return toff_t(target);
}

int StreamClose(thandle_t) { return 0; }
toff_t StreamSize(thandle_t h) { return static_cast<TMemoryStream*>(h)->Data.size(); }
int StreamMap(thandle_t, void**, toff_t*) { return 0; }
void StreamUnmap(thandle_t, void*, toff_t) {}

// libtiff's handlers are process-wide unless given per handle: collect this
// handle's errors for the exception instead of printing them, drop warnings.
int CollectError(TIFF*, void* userData, const char* module, const char* fmt, va_list ap) {
  char text[512];
  std::vsnprintf(text, sizeof text, fmt, ap);
  auto* messages = static_cast<std::string*>(userData);
  if (!messages->empty()) *messages += "; ";
  if (module) *messages += std::string(module) + ": ";
  *messages += text;
  return 1;  // handled: keep libtiff from calling the global handler
}
int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Closes the handle on every exit, so libtiff never outlives the stream.
struct TTiffHandle {
  TIFF* Tif = nullptr;
  ~TTiffHandle() {
    if (Tif) TIFFClose(Tif);
  }
};

// Tag writers that raise the step text of the failing tag.
class TTagWriter {
 public:
  TTagWriter(TIFF* tif, const std::string& messages) : tif_(tif), messages_(messages) {}
  void Int(ttag_t tag, std::uint32_t value) const {
    if (!TIFFSetField(tif_, tag, value)) Fail("TIFFSetIntField", tag);
  }
  void Float(ttag_t tag, double value) const {
    if (!TIFFSetField(tif_, tag, value)) Fail("TIFFSetFloatField", tag);
  }
  void Text(ttag_t tag, const std::string& value) const {
    if (!TIFFSetField(tif_, tag, value.c_str())) Fail("TIFFSetField", tag);
  }

 private:
  [[noreturn]] void Fail(const char* step, ttag_t tag) const {
    throw ETiffError(std::string(step) + ": Tag = " + std::to_string(tag), messages_);
  }
  TIFF* tif_;
  const std::string& messages_;
};

bool IsCcitt(TTiffCompression c) {
  return c == tfcCcittG3_1D || c == tfcCcittG3_2D || c == tfcCcittG4;
}

// libtiff Compression tag value of each TTiffCompression.
constexpr std::uint32_t kCompressionTag[] = {COMPRESSION_NONE,     COMPRESSION_PACKBITS,
                                             COMPRESSION_CCITTFAX3, COMPRESSION_CCITTFAX3,
                                             COMPRESSION_CCITTFAX4, COMPRESSION_ADOBE_DEFLATE,
                                             COMPRESSION_JPEG};
// libtiff's JPEG codec works on strips of whole MCU rows.
constexpr int kJpegRowsPerStrip = 8;

// ColorMap of a palette image: 16-bit red, green and blue tables.
void WriteColorMap(TIFF* tif, const TBitmap& canvas, const std::string& messages) {
  const std::size_t count = std::size_t(1) << canvas.BitsPerPixel();
  std::vector<std::uint16_t> r(count), g(count), b(count);
  for (std::size_t i = 0; i < count && i < canvas.Palette().size(); ++i) {
    r[i] = std::uint16_t(GetRValue(canvas.Palette()[i]) * 257);
    g[i] = std::uint16_t(GetGValue(canvas.Palette()[i]) * 257);
    b[i] = std::uint16_t(GetBValue(canvas.Palette()[i]) * 257);
  }
  if (!TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data()))
    throw ETiffError("TIFFSetField: Tag = " + std::to_string(TIFFTAG_COLORMAP), messages);
}

}  // namespace

std::vector<std::uint8_t> TTiffGraphic::WriteTiffStream() const {
  // ImageWidth and ImageLength must be at least 1: a picture without pixels
  // has no TIFF form, and a file claiming 0 x 0 is refused by every reader.
  if (Width() <= 0 || Height() <= 0)
    throw ETiffError("TIFFWriteDirectory", "the image has no pixels");
  TMemoryStream stream;
  std::string messages;
  TTiffHandle handle;
  {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) throw ETiffError("TIFFOpen");
    TIFFOpenOptionsSetErrorHandlerExtR(options, CollectError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreWarning, nullptr);
    handle.Tif = TIFFClientOpenExt("stream", "w", &stream, StreamRead, StreamWrite, StreamSeek,
                                   StreamClose, StreamSize, StreamMap, StreamUnmap, options);
    TIFFOpenOptionsFree(options);
  }
  if (!handle.Tif) throw ETiffError("TIFFOpen", messages);
  TIFF* tif = handle.Tif;
  const TTagWriter tags(tif, messages);

  const std::uint32_t compressionTag = kCompressionTag[compression_];
  int rowsPerStrip = rowsPerStrip_;
  if (compression_ == tfcCcittG3_1D || compression_ == tfcCcittG3_2D) {
    // T4Options belongs to the Group 3 codec, which exists only once the
    // Compression tag selects it.
    tags.Int(TIFFTAG_COMPRESSION, compressionTag);
    tags.Int(TIFFTAG_GROUP3OPTIONS, compression_ == tfcCcittG3_2D ? GROUP3OPT_2DENCODING : 0);
  }
  if (compression_ == tfcJpeg) rowsPerStrip = kJpegRowsPerStrip;
  if (rowsPerStrip > 0) tags.Int(TIFFTAG_ROWSPERSTRIP, std::uint32_t(rowsPerStrip));
  tags.Int(TIFFTAG_COMPRESSION, compressionTag);
  tags.Int(TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  tags.Text(TIFFTAG_SOFTWARE, "Envision Image Library");
  tags.Text(TIFFTAG_DATETIME, TiffDateTime(clock_()));
  tags.Int(TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  tags.Float(TIFFTAG_XRESOLUTION, PelsPerMeterToDpi(xPelsPerMeter_));
  tags.Float(TIFFTAG_YRESOLUTION, PelsPerMeterToDpi(yPelsPerMeter_));
  tags.Int(TIFFTAG_IMAGEWIDTH, std::uint32_t(Width()));
  tags.Int(TIFFTAG_IMAGELENGTH, std::uint32_t(Height()));

  // CCITT codecs assume white is zero, so those rows are stored inverted.
  const bool invertRows = format_ == ifBlackWhite && IsCcitt(compression_);
  switch (format_) {
    case ifBlackWhite:
      tags.Int(TIFFTAG_BITSPERSAMPLE, 1);
      tags.Int(TIFFTAG_SAMPLESPERPIXEL, 1);
      tags.Int(TIFFTAG_PHOTOMETRIC, invertRows ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK);
      break;
    case ifTrueColor:
      tags.Int(TIFFTAG_BITSPERSAMPLE, 8);
      tags.Int(TIFFTAG_SAMPLESPERPIXEL, 3);
      tags.Int(TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
      break;
    default:  // grey formats keep their index values; colour formats carry their palette
      tags.Int(TIFFTAG_BITSPERSAMPLE, std::uint32_t(canvas_.BitsPerPixel()));
      tags.Int(TIFFTAG_SAMPLESPERPIXEL, 1);
      if (format_ == ifGray16 || format_ == ifGray256) {
        tags.Int(TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
      } else {
        tags.Int(TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        WriteColorMap(tif, canvas_, messages);
      }
      break;
  }

  if (!iccProfile_.empty() &&
      !TIFFSetField(tif, TIFFTAG_ICCPROFILE, std::uint32_t(iccProfile_.size()), iccProfile_.data()))
    throw ETiffError("TIFFSetField: Tag = " + std::to_string(TIFFTAG_ICCPROFILE), messages);

  // Rows go through a copy: the codecs may change the buffer they are given,
  // and the canvas must not be altered by saving it.
  std::vector<std::uint8_t> row(canvas_.RowStride());
  for (int y = 0; y < Height(); ++y) {
    std::copy_n(canvas_.Row(y), row.size(), row.begin());
    if (invertRows) {
      for (auto& b : row) b = std::uint8_t(~b);
    } else if (format_ == ifTrueColor) {
      for (std::size_t i = 0; i + 2 < row.size(); i += 3) std::swap(row[i], row[i + 2]);
    }
    if (TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0) == -1)
      throw ETiffError("TIFFWriteScanLine", messages);
  }
  // The last strip and the directory are written here; a failure must not
  // pass as a complete file.
  if (!TIFFFlush(tif)) throw ETiffError("TIFFFlush", messages);
  TIFFClose(tif);
  handle.Tif = nullptr;
  return std::move(stream.Data);
}

}  // namespace plumvex
