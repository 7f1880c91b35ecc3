/*
 * Makes a TIFF with libtiff, which writes to a path. The file is created in a scratch folder and
 * its bytes are read back. All tags are set from the fixture before any scanline, and the rows are
 * then written one by one in order. The scratch folder goes away when the function returns or
 * throws.
 */
#include "support/fixture_tiff.h"

#include <tiffio.h>

#include <stdexcept>

#include "support/test_files.h"

namespace plumvex::test {

std::vector<std::uint8_t> MakeTiff(const TTiffFixture& f) {
  TScratchDir dir;
  const auto path = dir / "fixture.tif";
  TIFF* tif = TIFFOpen(path.string().c_str(), "w");
  if (!tif) throw std::runtime_error("cannot make the TIFF fixture");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(f.Width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(f.Height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, std::uint16_t(f.BitsPerSample));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(f.SamplesPerPixel));
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, std::uint16_t(f.Photometric));
  TIFFSetField(tif, TIFFTAG_COMPRESSION, std::uint16_t(f.Compression));
  // Samples are interleaved per pixel, and the file has three rows per strip, so pictures taller
  // than 3 rows have several strips.
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, std::uint32_t(3));
  if (f.UnassociatedAlpha) {
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, std::uint16_t(1), extra);
  }
  if (!f.ColorMap.empty()) {
    // libtiff takes a full map of 2^BitsPerSample entries per channel. Colours beyond the
    // fixture's list stay zero, and extra fixture colours are dropped.
    std::vector<std::uint16_t> r(1u << f.BitsPerSample), g(r.size()), b(r.size());
    for (std::size_t i = 0; i < f.ColorMap.size() && i < r.size(); ++i) {
      // Multiplying by 257 spreads 8 bits over 16, so 255 becomes 65535.
      r[i] = std::uint16_t(GetRValue(f.ColorMap[i]) * 257);
      g[i] = std::uint16_t(GetGValue(f.ColorMap[i]) * 257);
      b[i] = std::uint16_t(GetBValue(f.ColorMap[i]) * 257);
    }
    TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
  }
  if (f.WriteResolution) {
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, f.XResolution);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, f.YResolution);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, std::uint16_t(f.ResolutionUnit));
  }
  if (f.Orientation != 0) TIFFSetField(tif, TIFFTAG_ORIENTATION, std::uint16_t(f.Orientation));
  for (int y = 0; y < f.Height; ++y) {
    // Rows must hold at least Height entries. Each row is copied because TIFFWriteScanline takes a
    // non-const buffer.
    std::vector<std::uint8_t> row = f.Rows[std::size_t(y)];
    if (TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0) < 0) {
      TIFFClose(tif);
      throw std::runtime_error("cannot write the TIFF fixture");
    }
  }
  // The file is complete only after TIFFClose, so it is read only after the close.
  TIFFClose(tif);
  return ReadAll(path);
}

}  // namespace plumvex::test
