#include "support/fixture_jpeg.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace plumvex::test {

std::vector<std::uint8_t> MakeJpeg(const TJpegFixture& f) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);  // fixtures are well formed: default exit is fine
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(f.Width);
  cinfo.image_height = JDIMENSION(f.Height);
  cinfo.input_components = f.Components;
  cinfo.in_color_space = f.Components == 1 ? JCS_GRAYSCALE : f.Components == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, f.Quality, TRUE);
  cinfo.write_JFIF_header = f.WriteJfif ? TRUE : FALSE;
  cinfo.density_unit = UINT8(f.DensityUnit);
  cinfo.X_density = UINT16(f.DensityX);
  cinfo.Y_density = UINT16(f.DensityY);
  jpeg_start_compress(&cinfo, TRUE);
  for (const TJpegMarker& m : f.Markers)
    jpeg_write_marker(&cinfo, m.Code, m.Data.data(), unsigned(m.Data.size()));
  const std::size_t rowSize = std::size_t(f.Width) * f.Components;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(f.Samples.data() + rowSize * cinfo.next_scanline);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

}  // namespace plumvex::test
