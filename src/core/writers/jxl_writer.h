#pragma once
// The JPEG XL writer: drives libjxl's JxlEncoder (loaded on first use,
// jxl_loader.h) with the JPEG XL settings and the shared fields of
// TIOParamsVals. A JPEG source is recompressed without loss by
// jxl_jpeg_recompression.h instead.
//
// Quality 0..100 becomes a Butteraugli distance as cjxl maps its --quality
// (JxlDistanceForQuality); 100, or Lossless, writes a lossless (modular)
// file of the exact pixels. Effort 1..9 trades speed for size (libjxl's
// default is 7). Colour is 8-bit; the RGB ICC profile found in JpegMarkers
// is stored when KeepMetadata is set, otherwise (or for a profile of another
// colour space) the file is marked sRGB. The EXIF block goes into an "Exif"
// box; the picture written is upright, so the codestream says orientation 1,
// as the EXIF block in JpegMarkers already does. A picture with an alpha plane gets an 8-bit alpha channel (straight)
// when KeepAlpha is set. Threads: EncoderThreads, or every usable core.
//
// Progress: the encoder gives no percent; 100 is reported once the file is
// complete. Like the AV1 encoder it runs to its end once started: libjxl
// treats a failing pass of its thread pool as a broken invariant and ends
// the process, so a stop request cannot be passed in through the pool.
#include <cstdint>
#include <vector>

#include "core/writers/stream_writer.h"

namespace plumvex {

// The JPEG XL encoder's own settings.
struct TJxlEncoding {
  int Quality = 75;       // 0..100, mapped to a distance; 100 is lossless
  int Effort = 7;         // 1 fastest .. 9 slowest and smallest
  bool Lossless = false;  // exact pixels whatever the quality
};

// The Butteraugli distance for a quality of 0..100, as cjxl and later
// libjxl releases (JxlEncoderDistanceFromQuality) map it: 0 at 100 (lossless),
// 0.1 + (100 - quality) * 0.09 from 30 up (1.0 at 90, 2.35 at 75), a
// quadratic below 30 reaching 6.4 at 30; capped at 15, the largest distance
// this libjxl accepts.
float JxlDistanceForQuality(int quality);

// Encodes `bitmap` (any depth; below 24 bits through a 24-bit copy) as a JPEG
// XL file appended to `stream`. See TStreamWriter for the result and the
// errors: an encoder error throws EInvalidGraphic ("JPEG XL encoder error:
// " and libjxl's reason), and a libjxl that cannot be loaded one saying what
// is missing; both set `context.Aborting`, and `stream` then keeps only what
// it held before.
bool WriteJxlStream(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                    const TIOParamsVals& params, const TJxlEncoding& encoding,
                    TIOProgressContext& context);

}  // namespace plumvex
