/*
 * Writes a PNG into memory with libpng from a TPngFixture. The header, palette, tRNS and pHYs
 * chunks come from the fixture's fields. The samples are then packed row by row at the file's bit
 * depth and written in one call. Bytes reach the output vector through a write callback.
 */
#include "support/fixture_png.h"

#include <png.h>

#include <stdexcept>

namespace plumvex::test {
namespace {

// The write callback: the io pointer is the output vector passed to png_set_write_fn, and each
// chunk of bytes libpng produces is appended to it.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Packs one row of samples at the file's bit depth, big-endian as PNG stores them.
std::vector<std::uint8_t> PackRow(const TPngFixture& f, int y) {
  const int channels = PngChannels(f.ColorType);
  const std::size_t count = std::size_t(f.Width) * channels;
  // Samples must hold at least Height x Width x channels values; row y starts at count x y.
  const std::uint16_t* s = f.Samples.data() + count * y;
  // The row is rounded up to whole bytes; for example, 5 grey pixels at depth 1 give (5 + 7) / 8 =
  // 1 byte.
  std::vector<std::uint8_t> row((count * f.BitDepth + 7) / 8, 0);
  for (std::size_t i = 0; i < count; ++i) {
    if (f.BitDepth == 16) {
      row[2 * i] = std::uint8_t(s[i] >> 8);
      row[2 * i + 1] = std::uint8_t(s[i]);
    } else if (f.BitDepth == 8) {
      row[i] = std::uint8_t(s[i]);
    } else {
      // Depths below 8 fill each byte from its high bits first; at depth 2, sample 1 starts at bit
      // 2 and is shifted left by 8 - 2 - 2 = 4.
      const std::size_t bit = i * f.BitDepth;
      row[bit / 8] |= std::uint8_t(s[i] << (8 - f.BitDepth - bit % 8));
    }
  }
  return row;
}

}  // namespace

int PngChannels(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    // Grey and palette pictures both have one sample per pixel.
    default: return 1;
  }
}

std::vector<std::uint8_t> MakePng(const TPngFixture& f) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so every later libpng failure ends with the
  // structures freed and an exception.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot make the PNG fixture");
  }
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, png_uint_32(f.Width), png_uint_32(f.Height), f.BitDepth, f.ColorType,
               f.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (TColor c : f.Palette)
    palette.push_back({png_byte(c), png_byte(c >> 8), png_byte(c >> 16)});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  if (!f.PaletteAlpha.empty())
    png_set_tRNS(png, info, f.PaletteAlpha.data(), int(f.PaletteAlpha.size()), nullptr);
  // A negative value leaves out the grey tRNS chunk.
  if (f.TransparentGrey >= 0) {
    png_color_16 grey{};
    grey.gray = png_uint_16(f.TransparentGrey);
    png_set_tRNS(png, info, nullptr, 0, &grey);
  }
  if (f.WritePhys)
    png_set_pHYs(png, info, f.PhysX, f.PhysY,
                 f.PhysInMetres ? PNG_RESOLUTION_METER : PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  std::vector<std::vector<std::uint8_t>> rows;
  std::vector<png_bytep> pointers;
  // The packed rows are kept in `rows` because `pointers` points into them until png_write_image
  // returns.
  for (int y = 0; y < f.Height; ++y) rows.push_back(PackRow(f, y));
  for (auto& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace plumvex::test
