#pragma once
// The libavif functions the AVIF reader and writer call, taken from the shared
// library on the first AVIF picture read or written rather than linked into
// the program: libavif brings every AV1 codec it can use (dav1d, libgav1,
// aom, rav1e, SVT-AV1, with abseil and libyuv), whose loading made each start
// of the program several times slower. Runs without AVIF never load them.
#include <avif/avif.h>

#include "core/platform/library_loader.h"

namespace plumvex {

// Every libavif function the reader and the writer use, by its own name.
#define PLUMVEX_AVIF_FUNCTIONS(X)                                                          \
  X(avifResultToString) X(avifRWDataFree) X(avifRGBImageSetDefaults) X(avifImageCreate)     \
  X(avifImageDestroy) X(avifImageSetProfileICC) X(avifImageSetMetadataExif)                 \
  X(avifImageRGBToYUV) X(avifImageYUVToRGB) X(avifEncoderCreate) X(avifEncoderDestroy)      \
  X(avifEncoderWrite) X(avifPeekCompatibleFileType) X(avifDecoderCreate)                    \
  X(avifDecoderDestroy) X(avifDecoderSetIOMemory) X(avifDecoderParse) X(avifDecoderNextImage)   \
  X(avifCropRectConvertCleanApertureBox)

// TAvif: pointers to the libavif functions, filled once per process.
struct TAvif {
  PLUMVEX_FUNCTION_TABLE(PLUMVEX_AVIF_FUNCTIONS)
};

// The functions, loading libavif (of the version this program was built
// against) on the first call; later calls, from any thread, return the same
// table. Throws EInvalidGraphic ("AVIF support is not available: ...") naming
// the library or function that is missing; every later call throws the same.
const TAvif& Avif();

}  // namespace plumvex
