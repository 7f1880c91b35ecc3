#pragma once
// Reversible JPEG recompression: a JPEG XL file made from a JPEG file's own
// DCT coefficients, never its decoded pixels, with the data that rebuilds the
// very JPEG from it (libjxl's JxlEncoderAddJPEGFrame with JPEG metadata
// stored). On photos it is some 10 to 35 % smaller than the JPEG.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plumvex {

// What RecompressJpeg did: the JPEG XL file, or why there is none.
struct TJpegRecompression {
  std::vector<std::uint8_t> File;  // empty when the JPEG was not taken
  std::string Refusal;             // why not, e.g. "arithmetic-coded JPEG"
  bool Done() const { return !File.empty(); }
};

// A JPEG XL file made from the DCT coefficients of the JPEG file `jpeg`,
// with the data to rebuild that very JPEG from it byte for byte (decoders
// such as djxl give it back). `effort` 1..9 as for the writer; `threads` 0
// for every usable core. With `keepMetadata` false the JPEG's EXIF, XMP,
// IPTC and comment segments are taken out first (what is rebuilt is the
// JPEG without them); the ICC profile and the JFIF/Adobe segments always
// stay, since the colours depend on them, and a JPEG whose EXIF block turns
// the picture is refused (the turn would go with the block). A JPEG libjxl
// cannot take (arithmetic-coded, lossless, 12-bit, CMYK, damaged) gives a
// refusal saying why, never an exception for the file itself: the caller
// then encodes the pixels. Throws EInvalidGraphic only when libjxl cannot
// be loaded or the encoder cannot be made.
TJpegRecompression RecompressJpeg(std::span<const std::uint8_t> jpeg, int effort, int threads,
                                  bool keepMetadata);

}  // namespace plumvex
