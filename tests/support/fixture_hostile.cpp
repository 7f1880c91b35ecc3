#include "support/fixture_hostile.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>
#include <tiffio.h>

#include "support/fixture_bmp.h"
#include "support/fixture_gif.h"
#include "support/test_files.h"

namespace plumvex::test {

std::vector<std::uint8_t> MakeArithmeticJpegClaiming(int width, int height) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = 16;
  cinfo.image_height = 16;
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  cinfo.arith_code = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<std::uint8_t> row(16, 128);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  // SOF9 (arithmetic, sequential): FF C9, length, precision, height, width.
  for (std::size_t i = 0; i + 9 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC9) {
      bytes[i + 5] = std::uint8_t(height >> 8), bytes[i + 6] = std::uint8_t(height);
      bytes[i + 7] = std::uint8_t(width >> 8), bytes[i + 8] = std::uint8_t(width);
      return bytes;
    }
  throw std::runtime_error("libjpeg wrote no arithmetic frame header");
}

std::vector<std::uint8_t> MakeBlankG4Tiff(int width, int height) {
  TScratchDir dir;
  const auto path = dir / "blank.tif";
  TIFF* tif = TIFFOpen(path.string().c_str(), "w");
  if (!tif) throw std::runtime_error("cannot make the TIFF fixture");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, std::uint16_t(1));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(1));
  TIFFSetField(tif, TIFFTAG_COMPRESSION, std::uint16_t(COMPRESSION_CCITTFAX4));
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, std::uint16_t(PHOTOMETRIC_MINISWHITE));
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, std::uint32_t(height));
  std::vector<std::uint8_t> row((std::size_t(width) + 7) / 8, 0);
  for (int y = 0; y < height; ++y) TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0);
  TIFFClose(tif);
  return ReadAll(path);
}

std::vector<std::uint8_t> MakeGifScreenAroundOnePixel(int width, int height, int left, int top) {
  return MakeGif({width, height, {0x000000, 0xFFFFFF}, {{left, top, 1, 1, false, -1, {1}}}});
}

std::vector<std::uint8_t> MakeRle8BmpEndingAtOnce(int width, int height) {
  TBmpFixture f;
  f.Width = width;
  f.Height = height;
  f.BitCount = 8;
  f.Compression = 1;
  f.Palette = {0x000000, 0xFFFFFF};
  f.Pixels = {0, 1};
  return MakeBmp(f);
}

}  // namespace plumvex::test
