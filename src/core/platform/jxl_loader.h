#pragma once
// The libjxl functions the JPEG XL reader and writer call, taken from the
// shared libraries on the first JPEG XL picture read or written rather than
// linked into the program: libjxl brings Highway, Brotli and its colour
// management, which every start would otherwise pay for. Runs without JPEG XL
// never load them. The thread pool lives in a library of its own
// (libjxl_threads), loaded beside it.
#include <jxl/decode.h>
#include <jxl/encode.h>
#include <jxl/thread_parallel_runner.h>

#include "core/platform/library_loader.h"

namespace plumvex {

// Every libjxl function the reader and the writer use, by its own name.
#define PLUMVEX_JXL_FUNCTIONS(X)                                                                 \
  X(JxlSignatureCheck) X(JxlDecoderCreate) X(JxlDecoderDestroy) X(JxlDecoderSubscribeEvents)     \
  X(JxlDecoderSetParallelRunner) X(JxlDecoderSetKeepOrientation) X(JxlDecoderSetUnpremultiplyAlpha) \
  X(JxlDecoderSetDecompressBoxes) X(JxlDecoderSetInput) X(JxlDecoderCloseInput)                  \
  X(JxlDecoderProcessInput) X(JxlDecoderGetBasicInfo) X(JxlDecoderSetPreferredColorProfile)      \
  X(JxlDecoderGetColorAsEncodedProfile) X(JxlDecoderGetICCProfileSize)                           \
  X(JxlDecoderGetColorAsICCProfile) X(JxlDecoderImageOutBufferSize) X(JxlDecoderSetImageOutBuffer) \
  X(JxlDecoderGetBoxType) X(JxlDecoderSetBoxBuffer) X(JxlDecoderReleaseBoxBuffer)                \
  X(JxlColorEncodingSetToSRGB) X(JxlEncoderCreate) X(JxlEncoderDestroy) X(JxlEncoderGetError)    \
  X(JxlEncoderSetParallelRunner) X(JxlEncoderUseBoxes) X(JxlEncoderAddBox) X(JxlEncoderCloseBoxes) \
  X(JxlEncoderInitBasicInfo) X(JxlEncoderSetBasicInfo) X(JxlEncoderSetColorEncoding)             \
  X(JxlEncoderSetICCProfile) X(JxlEncoderFrameSettingsCreate) X(JxlEncoderFrameSettingsSetOption) \
  X(JxlEncoderSetFrameDistance) X(JxlEncoderSetFrameLossless) X(JxlEncoderStoreJPEGMetadata)     \
  X(JxlEncoderAddJPEGFrame) X(JxlEncoderAddImageFrame) X(JxlEncoderCloseInput)                   \
  X(JxlEncoderProcessOutput)

// The thread pool's functions (libjxl_threads).
#define PLUMVEX_JXL_THREADS_FUNCTIONS(X) \
  X(JxlThreadParallelRunner) X(JxlThreadParallelRunnerCreate) X(JxlThreadParallelRunnerDestroy)

// TJxl: pointers to the libjxl functions, filled once per process.
struct TJxl {
  PLUMVEX_FUNCTION_TABLE(PLUMVEX_JXL_FUNCTIONS)
};

// TJxlThreads: pointers to the libjxl_threads functions, filled once per process.
struct TJxlThreads {
  PLUMVEX_FUNCTION_TABLE(PLUMVEX_JXL_THREADS_FUNCTIONS)
};

// The functions, loading libjxl (of the version this program was built
// against) on the first call; later calls, from any thread, return the same
// table. Throws EInvalidGraphic ("JPEG XL support is not available: ...")
// naming the library or function that is missing; every later call throws
// the same.
const TJxl& Jxl();

// The same for libjxl_threads.
const TJxlThreads& JxlThreads();

// One of libjxl's thread pools, of `threads` workers, destroyed with the object.
class TJxlThreadPool {
 public:
  // Throws EInvalidGraphic when libjxl_threads cannot be loaded or the pool
  // cannot be made.
  explicit TJxlThreadPool(int threads);
  ~TJxlThreadPool();
  TJxlThreadPool(const TJxlThreadPool&) = delete;
  TJxlThreadPool& operator=(const TJxlThreadPool&) = delete;

  // What JxlEncoderSetParallelRunner and JxlDecoderSetParallelRunner take.
  JxlParallelRunner Runner() const { return JxlThreads().JxlThreadParallelRunner; }
  void* Opaque() const { return runner_; }

 private:
  void* runner_;
};

}  // namespace plumvex
