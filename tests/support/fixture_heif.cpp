#include "support/fixture_heif.h"

#include <libheif/heif.h>

#include <stdexcept>
#include <string>

namespace plumvex::test {
namespace {

void Check(const heif_error& error) {
  if (error.code != heif_error_Ok)
    throw std::runtime_error(std::string("cannot make the HEIF fixture: ") + error.message);
}

heif_error Append(heif_context*, const void* data, std::size_t size, void* out) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(out);
  bytes->insert(bytes->end(), static_cast<const std::uint8_t*>(data),
                static_cast<const std::uint8_t*>(data) + size);
  return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

}  // namespace

std::vector<std::uint8_t> MakeHeif(const THeifFixture& f) {
  const int width = f.Picture.Width();
  const int height = f.Picture.Height();
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_image* image = nullptr;
  heif_encoding_options* options = heif_encoding_options_alloc();
  heif_color_profile_nclx* nclx = nullptr;
  std::vector<std::uint8_t> file;
  try {
    Check(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder));
    Check(heif_encoder_set_lossy_quality(encoder, f.Quality));
    const bool alpha = f.Picture.HasAlpha();
    const int channels = alpha ? 4 : 3;
    Check(heif_image_create(width, height, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image));
    Check(heif_image_add_plane(image, heif_channel_interleaved, width, height, 8));
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p = plane + std::size_t(stride) * y + std::size_t(x) * channels;
        if (alpha) {
          const std::uint8_t* k = f.Picture.AlphaRow(y) + 4 * x;
          p[0] = k[2], p[1] = k[1], p[2] = k[0], p[3] = k[3];
          if (f.PremultipliedAlpha)
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t((p[c] * k[3] + 127) / 255);
        } else {
          const TColor c = f.Picture.PixelColor(x, y);
          p[0] = GetRValue(c), p[1] = GetGValue(c), p[2] = GetBValue(c);
        }
      }
    if (f.PremultipliedAlpha) heif_image_set_premultiplied_alpha(image, 1);
    if (!f.Icc.empty())
      Check(heif_image_set_raw_color_profile(image, "prof", f.Icc.data(), f.Icc.size()));
    if (f.Primaries != 0) {
      nclx = heif_nclx_color_profile_alloc();
      nclx->color_primaries = heif_color_primaries(f.Primaries);
      nclx->transfer_characteristics = heif_transfer_characteristics(f.Transfer);
      nclx->matrix_coefficients = heif_matrix_coefficients_ITU_R_BT_601_6;
      nclx->full_range_flag = 1;
      Check(heif_image_set_nclx_color_profile(image, nclx));
      options->output_nclx_profile = nclx;
      options->macOS_compatibility_workaround_no_nclx_profile = 0;  // else no colr box is written
    }
    options->image_orientation = heif_orientation(f.Orientation);
    heif_image_handle* handle = nullptr;
    Check(heif_context_encode_image(context, image, encoder, options, &handle));
    if (!f.Exif.empty())
      Check(heif_context_add_exif_metadata(context, handle, f.Exif.data(), int(f.Exif.size())));
    heif_image_handle_release(handle);
    heif_writer writer{1, Append};
    Check(heif_context_write(context, &writer, &file));
  } catch (...) {
    if (nclx) heif_nclx_color_profile_free(nclx);
    heif_encoding_options_free(options);
    if (image) heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(context);
    throw;
  }
  if (nclx) heif_nclx_color_profile_free(nclx);
  heif_encoding_options_free(options);
  heif_image_release(image);
  heif_encoder_release(encoder);
  heif_context_free(context);
  return file;
}

}  // namespace plumvex::test
