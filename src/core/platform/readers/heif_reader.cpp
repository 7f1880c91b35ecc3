// HEIF decoder (HEIC photos from phones, and other HEIF files) over libheif.
// The primary image is read; it comes back 8-bit blue, green, red. Alpha is
// composited over the reader's background and, where a pixel is not opaque,
// kept in the bitmap's alpha plane, as the other readers do. Colours stored
// premultiplied by their alpha are divided back first.
//
// Transforms: libheif applies the file's clean aperture, rotation and
// mirroring ('clap', 'irot', 'imir') while decoding, so the picture is upright
// and the reported orientation is 1. The EXIF block's own Orientation tag is
// not used: in HEIF files the boxes decide, as viewers show them.
//
// Metadata: the first EXIF block and an ICC profile become JPEG segments in
// JpegMarkers (picture_metadata.h), so that a result carries them as it would
// from a JPEG; a file without them empties the list. Colours stated as code
// points (an nclx box) instead of a profile get the profile those describe
// (cicp_profile.h) unless they are sRGB. The resolution is not
// read, so DpiX/DpiY are set to 0.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/cicp_profile.h"
#include "core/platform/heif_loader.h"
#include "core/platform/picture_metadata.h"
#include "core/platform/readers/alpha_composite.h"
#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

struct TContextFree {
  void operator()(heif_context* c) const { Heif().heif_context_free(c); }
};
struct THandleRelease {
  void operator()(heif_image_handle* h) const { Heif().heif_image_handle_release(h); }
};
struct TImageRelease {
  void operator()(heif_image* i) const { Heif().heif_image_release(i); }
};
struct TOptionsFree {
  void operator()(heif_decoding_options* o) const { Heif().heif_decoding_options_free(o); }
};

// An ISO base media file opens with its 'ftyp' box: four bytes of size, then
// "ftyp" and the brand.
bool HasFtypBox(std::span<const std::uint8_t> data) {
  static constexpr std::uint8_t kFtyp[] = {'f', 't', 'y', 'p'};
  return data.size() >= 12 && StartsWith(data.subspan(4), kFtyp);
}

void Check(const heif_error& error, const std::string& what) {
  if (error.code == heif_error_Ok) return;
  if (error.code == heif_error_Memory_allocation_error) Fail("not enough memory to decode the picture");
  Fail(what + (error.message && *error.message ? std::string(": ") + error.message : ""));
}

// The first EXIF block, from its TIFF header on. In HEIF the block opens
// with the big-endian offset of that header from the end of the offset field.
std::vector<std::uint8_t> ReadExif(const THeif& heif, const heif_image_handle* handle) {
  const int count = heif.heif_image_handle_get_number_of_metadata_blocks(handle, "Exif");
  if (count <= 0) return {};
  std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
  if (heif.heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", ids.data(), count) <= 0)
    return {};
  std::vector<std::uint8_t> block(heif.heif_image_handle_get_metadata_size(handle, ids[0]));
  if (block.size() < 4 ||
      heif.heif_image_handle_get_metadata(handle, ids[0], block.data()).code != heif_error_Ok)
    return {};
  const std::uint64_t offset = std::uint64_t(block[0]) << 24 | std::uint64_t(block[1]) << 16 |
                               std::uint64_t(block[2]) << 8 | block[3];
  if (offset > block.size() - 4) return {};  // a broken offset: the picture is still sound
  block.erase(block.begin(), block.begin() + std::ptrdiff_t(4 + offset));
  return block;
}

// Frees an nclx description libheif handed out.
struct TNclxFree {
  void operator()(heif_color_profile_nclx* n) const { Heif().heif_nclx_color_profile_free(n); }
};

// The profile of the colours an nclx box states; empty for sRGB.
std::vector<std::uint8_t> NclxProfile(const THeif& heif, const heif_image_handle* handle) {
  heif_color_profile_nclx* found = nullptr;
  const heif_error error = heif.heif_image_handle_get_nclx_color_profile(handle, &found);
  // libheif may hand out the description even when it refuses a code point.
  const std::unique_ptr<heif_color_profile_nclx, TNclxFree> nclx(found);
  if (error.code != heif_error_Ok || !nclx) return {};
  return ProfileOfCicp(int(nclx->color_primaries), int(nclx->transfer_characteristics));
}

std::vector<std::uint8_t> ReadIcc(const THeif& heif, const heif_image_handle* handle) {
  const heif_color_profile_type type = heif.heif_image_handle_get_color_profile_type(handle);
  if (type == heif_color_profile_type_nclx) return NclxProfile(heif, handle);
  if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) return {};
  std::vector<std::uint8_t> profile(heif.heif_image_handle_get_raw_color_profile_size(handle));
  if (profile.empty() ||
      heif.heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok)
    return {};
  return profile;
}

// Divides blue, green and red of a premultiplied pixel by its alpha.
void Unpremultiply(std::uint8_t* bgra) {
  const int a = bgra[3];
  if (a == 0 || a == 255) return;
  for (int c = 0; c < 3; ++c) bgra[c] = std::uint8_t(std::min(255, (bgra[c] * 255 + a / 2) / a));
}

}  // namespace

TBitmap DecodeHeif(std::span<const std::uint8_t> data, TIOParamsVals& params,
                   const TReadOptions& options) {
  if (!HasFtypBox(data)) Fail("not a HEIF file");
  // Loads libheif on the first HEIF file, or refuses the file saying why.
  const THeif& heif = Heif();
  const int checked = int(std::min<std::size_t>(data.size(), INT_MAX));
  switch (heif.heif_check_filetype(data.data(), checked)) {
    case heif_filetype_no: Fail("not a HEIF file");
    case heif_filetype_yes_unsupported: Fail("unsupported kind of HEIF file");
    default: break;
  }

  std::unique_ptr<heif_context, TContextFree> context(heif.heif_context_alloc());
  if (!context) Fail("cannot start the HEIF decoder");
  const heif_error read =
      heif.heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr);
  if (read.subcode == heif_suberror_No_pitm_box) Fail("HEIF file without a primary image");
  Check(read, "corrupt or truncated HEIF data");
  heif_image_handle* primary = nullptr;
  Check(heif.heif_context_get_primary_image_handle(context.get(), &primary),
        "HEIF file without a primary image");
  std::unique_ptr<heif_image_handle, THandleRelease> handle(primary);
  CheckPictureSize(heif.heif_image_handle_get_width(handle.get()),
                   heif.heif_image_handle_get_height(handle.get()));

  const bool alpha = heif.heif_image_handle_has_alpha_channel(handle.get()) != 0;
  const bool premultiplied = alpha && heif.heif_image_handle_is_premultiplied_alpha(handle.get()) != 0;
  std::unique_ptr<heif_decoding_options, TOptionsFree> decoding(heif.heif_decoding_options_alloc());
  if (!decoding) Fail("cannot start the HEIF decoder");
  decoding->ignore_transformations = 0;  // libheif turns the picture upright
  decoding->convert_hdr_to_8bit = 1;     // 10- and 12-bit photos too
  heif_image* decoded = nullptr;
  Check(heif.heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                               alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                               decoding.get()),
        "corrupt HEIF data");
  std::unique_ptr<heif_image, TImageRelease> image(decoded);

  const int width = heif.heif_image_get_width(image.get(), heif_channel_interleaved);
  const int height = heif.heif_image_get_height(image.get(), heif_channel_interleaved);
  CheckPictureSize(width, height);
  int stride = 0;
  const std::uint8_t* plane =
      heif.heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  const int channels = alpha ? 4 : 3;
  if (!plane || stride < width * channels ||
      heif.heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8)
    Fail("unsupported HEIF pixel layout");

  TBitmap bitmap = TBitmap::Uninitialized(width, height, 24);
  if (alpha) bitmap.AddAlphaPlane();
  std::vector<std::uint8_t> bgra(alpha ? std::size_t(width) * 4 : 0);
  TRowProgress progress(options.OnProgress, height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* rgb = plane + std::size_t(stride) * std::size_t(y);
    std::uint8_t* out = alpha ? bgra.data() : bitmap.Row(y);
    for (int x = 0; x < width; ++x, rgb += channels, out += channels) {
      out[0] = rgb[2];
      out[1] = rgb[1];
      out[2] = rgb[0];
      if (alpha) out[3] = rgb[3];
      if (premultiplied) Unpremultiply(out);
    }
    if (alpha) CompositeBgraRowKeeping(bitmap, y, bgra.data(), options.Background);
    progress.Update(y + 1);
  }
  bitmap.RemoveAlphaPlaneIfOpaque();

  TPictureMetadata metadata;
  metadata.Exif = ReadExif(heif, handle.get());
  metadata.Icc = ReadIcc(heif, handle.get());
  params.JpegMarkers = MarkersFromMetadata(metadata);
  params.Orientation = 1;
  params.DpiX = 0;
  params.DpiY = 0;
  return bitmap;
}

}  // namespace plumvex::readers
