#pragma once
// TIOParamsVals: the parameter record that readers fill and writers read.
// Readers set the resolution (and, for JPEG, the marker list) of the file they
// read; the writers take their settings from here. The marker list is also how
// EXIF and ICC metadata of a WebP or AVIF source travel (picture_metadata.h).
#include <cstdint>
#include <vector>

namespace plumvex {

// One COM or APPn segment of a JPEG file: marker code (0xE0..0xEF, 0xFE) and payload.
struct TJpegMarker {
  int Code = 0;
  std::vector<std::uint8_t> Data;
  friend bool operator==(const TJpegMarker&, const TJpegMarker&) = default;
};

// The reader/writer parameter record, with its library defaults.
struct TIOParamsVals {
  // JPEG writer fields.
  int JpegColorSpace = 2;        // 0 RGB, 1 greyscale, 2 YCbCr, 3 CMYK, 4 YCCK
  int JpegQuality = 50;          // 1..100
  int JpegSmooth = 0;            // 0..100
  int JpegDctMethod = 0;         // 0 islow, 1 ifast, 2 float
  bool JpegOptimalHuffman = false;
  bool JpegProgressive = false;
  std::vector<TJpegMarker> JpegMarkers;  // written after the headers, in order

  // PNG writer fields.
  int PngFilter = 2;       // row filter code the pipelines set (Paeth is always used)
  int PngCompression = 7;  // zlib level

  // WebP writer fields.
  int WebpQuality = 75;       // 0..100, lossy quality (in lossless mode: effort spent)
  bool WebpLossless = false;
  int WebpMethod = 4;         // 0..6, effort: slower gives smaller files

  // AVIF writer fields.
  int AvifQuality = 60;       // 0..100
  int AvifSpeed = 9;          // 0 slowest .. 10 fastest
  bool AvifChroma444 = false; // 4:4:4 instead of 4:2:0 chroma

  // JPEG XL writer fields.
  int JxlQuality = 75;        // 0..100, mapped to a distance; 100 is lossless
  int JxlEffort = 7;          // 1 fastest .. 9 slowest and smallest
  bool JxlLossless = false;   // exact pixels whatever the quality

  // Threads a multi-threaded encoder (AV1) may use; 0: every usable core
  // (usable_cores.h). A caller running several encodes at once divides them.
  int EncoderThreads = 0;

  // When false, writers leave the source's EXIF, ICC profile and (JPEG)
  // COM/APPn segments out of the file.
  bool KeepMetadata = true;

  // When true, the PNG, WebP and AVIF writers store the alpha plane of a
  // picture that carries one (bitmap.h); when false, or for a picture
  // without one, they write its composited 24-bit rows as always.
  bool KeepAlpha = true;

  // Resolution in dots per inch, written as 16-bit values by the JPEG writer.
  int DpiX = 0;
  int DpiY = 0;

  // Set by every read: the orientation (1..8, exif_orientation.h) in which
  // the file stored its picture, from its EXIF block, TIFF tag or HEIF/AVIF
  // transforms. The picture read has already been turned upright from it,
  // and the EXIF block in JpegMarkers says 1, so writers ignore this.
  int Orientation = 1;
};

}  // namespace plumvex
