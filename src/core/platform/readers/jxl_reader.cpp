// JPEG XL decoder over libjxl (loaded on first use, jxl_loader.h). The first
// frame decodes to 8-bit blue, green, red; alpha is composited over the
// reader's background and, where a pixel is not opaque, kept in the bitmap's
// alpha plane. An animation gives its first frame, as the other readers do.
//
// Orientation: the codestream's orientation is reported for ReadImage to turn
// the picture upright (libjxl is asked to leave it as stored). An EXIF
// block's own Orientation tag is not used: in JPEG XL the codestream decides.
//
// Colour: a file stored in its own colour space (lossless, or a recompressed
// JPEG) gives its samples with that space's ICC profile in JpegMarkers, as a
// PNG or JPEG source does. A lossy file is stored in XYB; libjxl renders it
// into sRGB, and then no profile is reported (the original one no longer
// describes the samples).
//
// Metadata: the "Exif" box becomes an EXIF segment in JpegMarkers
// (picture_metadata.h); a file without one empties the list of everything
// but the profile. The resolution is not stored in JPEG XL: DpiX/DpiY are 0.
#include "core/platform/readers/jxl_reader.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/exif_orientation.h"
#include "core/platform/flip_rotate.h"
#include "core/platform/jxl_loader.h"
#include "core/platform/picture_metadata.h"
#include "core/platform/pixel_memory.h"
#include "core/platform/readers/alpha_composite.h"
#include "core/platform/readers/reader_support.h"
#include "core/platform/regular_file.h"
#include "core/platform/usable_cores.h"

namespace plumvex::readers {
namespace {

// A JPEG XL file (or EXIF box) larger than this is refused before it is read.
constexpr std::size_t kMaxFileBytes = std::size_t(1) << 30;

// Destroys a libjxl decoder.
struct TDecoderDestroy {
  void operator()(JxlDecoder* d) const { Jxl().JxlDecoderDestroy(d); }
};

// The EXIF block of an "Exif" box: after its 4-byte big-endian offset to
// the TIFF header. Empty when the box is too short for what it says.
std::vector<std::uint8_t> ExifOfBox(const std::vector<std::uint8_t>& box) {
  if (box.size() < 4) return {};
  const std::uint64_t offset = std::uint64_t(box[0]) << 24 | std::uint64_t(box[1]) << 16 |
                               std::uint64_t(box[2]) << 8 | box[3];
  if (offset >= box.size() - 4) return {};
  return {box.begin() + std::ptrdiff_t(4 + offset), box.end()};
}

bool IsSrgb(const JxlColorEncoding& c) {
  return c.white_point == JXL_WHITE_POINT_D65 && c.transfer_function == JXL_TRANSFER_FUNCTION_SRGB &&
         (c.color_space == JXL_COLOR_SPACE_GRAY ||
          (c.color_space == JXL_COLOR_SPACE_RGB && c.primaries == JXL_PRIMARIES_SRGB));
}

// The ICC profile of the decoded samples; empty when they are sRGB.
std::vector<std::uint8_t> DataProfile(JxlDecoder* decoder) {
  const TJxl& jxl = Jxl();
  JxlColorEncoding encoding;
  if (jxl.JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                             &encoding) == JXL_DEC_SUCCESS &&
      IsSrgb(encoding))
    return {};
  std::size_t size = 0;
  if (jxl.JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
      JXL_DEC_SUCCESS)
    return {};
  std::vector<std::uint8_t> icc(size);
  if (jxl.JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                         icc.data(), icc.size()) != JXL_DEC_SUCCESS)
    return {};
  return icc;
}

// Collects the content of the first "Exif" box while the decoder walks the
// file: libjxl writes a box into the buffer it is given and asks for more
// room when the box is larger.
class TExifBox {
 public:
  explicit TExifBox(JxlDecoder* decoder) : decoder_(decoder) {}
  // At JXL_DEC_BOX: ends the box before and, for the first "Exif" box,
  // gives the decoder room for it.
  void Start() {
    Finish();
    JxlBoxType type;
    if (done_ || Jxl().JxlDecoderGetBoxType(decoder_, type, JXL_TRUE) != JXL_DEC_SUCCESS ||
        std::memcmp(type, "Exif", 4) != 0)
      return;
    reading_ = true;
    content_.resize(4096);
    Jxl().JxlDecoderSetBoxBuffer(decoder_, content_.data(), content_.size());
  }
  // At JXL_DEC_BOX_NEED_MORE_OUTPUT: twice the room.
  void Grow() {
    if (!reading_) return;
    const std::size_t used = content_.size() - Jxl().JxlDecoderReleaseBoxBuffer(decoder_);
    if (used > kMaxFileBytes) Fail("EXIF box too large");
    content_.resize(content_.size() * 2);
    Jxl().JxlDecoderSetBoxBuffer(decoder_, content_.data() + used, content_.size() - used);
  }
  // At the next box or the end of the file: the box is complete.
  void Finish() {
    if (!reading_) return;
    content_.resize(content_.size() - Jxl().JxlDecoderReleaseBoxBuffer(decoder_));
    reading_ = false;
    done_ = true;
  }
  // The EXIF block of the box; empty when there was none or it is incomplete.
  std::vector<std::uint8_t> Exif() const { return done_ ? ExifOfBox(content_) : std::vector<std::uint8_t>{}; }

 private:
  JxlDecoder* decoder_;
  std::vector<std::uint8_t> content_;
  bool reading_ = false;
  bool done_ = false;
};

}  // namespace

TBitmap DecodeJxl(std::span<const std::uint8_t> data, TIOParamsVals& params,
                  const TReadOptions& options) {
  // Loads libjxl on the first JPEG XL file, or refuses the file saying why.
  const TJxl& jxl = Jxl();
  const JxlSignature signature = jxl.JxlSignatureCheck(data.data(), data.size());
  if (signature != JXL_SIG_CODESTREAM && signature != JXL_SIG_CONTAINER) Fail("not a JPEG XL file");

  std::unique_ptr<JxlDecoder, TDecoderDestroy> owner(jxl.JxlDecoderCreate(nullptr));
  if (!owner) Fail("cannot start the JPEG XL decoder");
  JxlDecoder* decoder = owner.get();
  TJxlThreadPool pool(UsableCores());
  if (jxl.JxlDecoderSetParallelRunner(decoder, pool.Runner(), pool.Opaque()) != JXL_DEC_SUCCESS ||
      jxl.JxlDecoderSubscribeEvents(decoder, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                                 JXL_DEC_FULL_IMAGE | JXL_DEC_BOX) != JXL_DEC_SUCCESS ||
      jxl.JxlDecoderSetKeepOrientation(decoder, JXL_TRUE) != JXL_DEC_SUCCESS ||
      jxl.JxlDecoderSetUnpremultiplyAlpha(decoder, JXL_TRUE) != JXL_DEC_SUCCESS ||
      jxl.JxlDecoderSetDecompressBoxes(decoder, JXL_TRUE) != JXL_DEC_SUCCESS ||
      jxl.JxlDecoderSetInput(decoder, data.data(), data.size()) != JXL_DEC_SUCCESS)
    Fail("cannot start the JPEG XL decoder");
  // The input is left open: libjxl then asks for more at the end of a
  // truncated file (with it closed, it only says the file is corrupt). Once
  // the picture is there, a request for more is the end of the file.

  JxlBasicInfo info{};
  bool haveInfo = false;
  bool alpha = false;
  // Pixel memory is left uninitialised, so that a small file claiming a
  // large picture and ending early costs address space, not touched pages.
  std::unique_ptr<std::uint8_t[], TPixelMemoryDeleter> pixels;
  std::vector<std::uint8_t> icc;
  bool haveImage = false;
  TExifBox exif(decoder);
  for (;;) {
    const JxlDecoderStatus status = jxl.JxlDecoderProcessInput(decoder);
    if (status == JXL_DEC_ERROR) Fail("corrupt JPEG XL data");
    if (status == JXL_DEC_NEED_MORE_INPUT) {
      if (!haveImage) Fail("truncated JPEG XL data");
      break;
    }
    if (status == JXL_DEC_SUCCESS) break;
    if (status == JXL_DEC_BOX) {
      exif.Start();
    } else if (status == JXL_DEC_BOX_NEED_MORE_OUTPUT) {
      exif.Grow();
    } else if (status == JXL_DEC_BASIC_INFO) {
      if (jxl.JxlDecoderGetBasicInfo(decoder, &info) != JXL_DEC_SUCCESS) Fail("corrupt JPEG XL header");
      CheckPictureSize(info.xsize, info.ysize);
      alpha = info.alpha_bits > 0;
      haveInfo = true;
    } else if (status == JXL_DEC_COLOR_ENCODING) {
      // A file in XYB is rendered into sRGB rather than libjxl's linear default.
      JxlColorEncoding srgb;
      jxl.JxlColorEncodingSetToSRGB(&srgb, info.num_color_channels == 1 ? JXL_TRUE : JXL_FALSE);
      if (!info.uses_original_profile) jxl.JxlDecoderSetPreferredColorProfile(decoder, &srgb);
      icc = DataProfile(decoder);
    } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
      if (!haveInfo) Fail("corrupt JPEG XL data");
      const JxlPixelFormat format{alpha ? 4u : 3u, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
      std::size_t size = 0;
      if (jxl.JxlDecoderImageOutBufferSize(decoder, &format, &size) != JXL_DEC_SUCCESS ||
          size != std::size_t(info.xsize) * info.ysize * format.num_channels)
        Fail("corrupt JPEG XL data");
      pixels.reset(static_cast<std::uint8_t*>(AllocatePixelMemory(size)));
      if (!pixels) Fail("not enough memory to decode the picture");
      if (jxl.JxlDecoderSetImageOutBuffer(decoder, &format, pixels.get(), size) != JXL_DEC_SUCCESS)
        Fail("corrupt JPEG XL data");
    } else if (status == JXL_DEC_FULL_IMAGE) {
      haveImage = true;
      // Later frames of an animation are not shown; its boxes after them
      // would cost their decoding.
      if (info.have_animation) break;
    }
  }
  exif.Finish();
  if (!haveImage || !pixels) Fail("JPEG XL file without a picture");

  const int width = int(info.xsize);
  const int height = int(info.ysize);
  const std::size_t channels = alpha ? 4 : 3;
  TBitmap bitmap = TBitmap::Uninitialized(width, height, 24);
  if (alpha) bitmap.AddAlphaPlane();
  TRowProgress progress(options.OnProgress, height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels.get() + std::size_t(width) * channels * std::size_t(y);
    if (alpha) {
      CompositeRgbaRowKeeping(bitmap, y, row, options.Background);
    } else {
      std::uint8_t* out = bitmap.Row(y);
      for (int x = 0; x < width; ++x, row += 3, out += 3) {
        out[0] = row[2];
        out[1] = row[1];
        out[2] = row[0];
      }
    }
    progress.Update(y + 1);
  }
  bitmap.RemoveAlphaPlaneIfOpaque();

  TPictureMetadata metadata;
  metadata.Exif = exif.Exif();
  metadata.Icc = std::move(icc);
  params.JpegMarkers = MarkersFromMetadata(metadata);
  params.Orientation = info.orientation >= 1 && info.orientation <= 8 ? int(info.orientation) : 1;
  params.DpiX = 0;
  params.DpiY = 0;
  return bitmap;
}

}  // namespace plumvex::readers

namespace plumvex {

TBitmap ReadJxlFile(const std::filesystem::path& path, TIOParamsVals& params,
                    const TReadOptions& options) {
  const std::string name = path.string();
  const auto named = [&name](const std::string& reason) { return EInvalidGraphic(name + ": " + reason); };
  std::optional<std::string> bytes;
  try {
    bytes = ReadRegularFile(path, readers::kMaxFileBytes);
  } catch (const EFileError& e) {
    throw EInvalidGraphic(e.what());
  }
  if (!bytes) throw named("no such file");
  if (bytes->empty()) throw named("empty file");
  TIOParamsVals decoded = params;
  decoded.Orientation = 1;
  TBitmap bitmap;
  try {
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                             bytes->size());
    bitmap = readers::DecodeJxl(data, decoded, options);
    bytes.reset();
    if (decoded.Orientation != 1) bitmap = Upright(bitmap, decoded.Orientation);
  } catch (const EInvalidGraphic& e) {
    throw named(e.what());
  } catch (const std::bad_alloc&) {
    throw named("not enough memory to decode the picture");
  } catch (const std::exception& e) {
    throw named(e.what());
  }
  MakeMarkersUpright(decoded.JpegMarkers);
  params = std::move(decoded);
  return bitmap;
}

}  // namespace plumvex
