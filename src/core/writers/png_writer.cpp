#include "core/writers/png_writer.h"

#include <png.h>

#include <cmath>
#include <csetjmp>

#include "core/platform/errors.h"
#include "core/platform/picture_metadata.h"

namespace plumvex {
namespace {

// Inches per centimetre; pHYs counts pixels per metre.
constexpr double kInchesPerCentimetre = 0.39370078740157480316;
// PNG's four-byte unsigned fields stop at 2^31 - 1.
constexpr double kPngMaxUint = 2147483647.0;

// Everything the libpng calls need, kept in one trivially destructible record
// so that the longjmp of libpng's error path crosses no C++ destructor.
struct TPngJob {
  // Appends bytes to the destination; false when it refuses them.
  bool (*Sink)(void* target, const std::uint8_t* data, std::size_t length);
  void* SinkTarget;
  const TBitmap* Picture;  // always 24-bit, rows blue-green-red
  const TIOParamsVals* Params;
  const TWriteProgress* Progress;
  const std::vector<std::uint8_t>* Profile;  // ICC profile for iCCP; empty for none
};

void PngErrorFn(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarningFn(png_structp, png_const_charp) {}

void PngWriteFn(png_structp png, png_bytep data, png_size_t length) {
  const auto* job = static_cast<const TPngJob*>(png_get_io_ptr(png));
  // A destination that refuses bytes must fail the write, not leave a short
  // file that looks like a success.
  if (!job->Sink(job->SinkTarget, data, length)) png_error(png, "write failed");
}

bool OstreamSink(void* target, const std::uint8_t* data, std::size_t length) {
  auto* stream = static_cast<std::ostream*>(target);
  stream->write(reinterpret_cast<const char*>(data), std::streamsize(length));
  return bool(*stream);
}

bool VectorSink(void* target, const std::uint8_t* data, std::size_t length) {
  try {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(target);
    bytes->insert(bytes->end(), data, data + length);
    return true;
  } catch (const std::bad_alloc&) {
    return false;  // never let an exception cross libpng's C frames
  }
}

void PngFlushFn(png_structp) {}

int FilterMask(int pngFilter) {
  switch (pngFilter) {
    case 0: return PNG_FILTER_NONE;
    case 1: return PNG_FILTER_SUB;
    case 2: return PNG_FILTER_PAETH;
    default: return -1;  // leave libpng's adaptive choice
  }
}

enum class TPngOutcome { Complete, Aborted, Failed };

// Runs the libpng call sequence.
// Only plain data lives in this frame, so the longjmp back to setjmp is safe;
// a progress callback that throws unwinds normally (it is never called from
// inside libpng).
TPngOutcome RunPngWrite(png_structp png, png_infop info, const TPngJob& job) {
  if (setjmp(png_jmpbuf(png))) return TPngOutcome::Failed;

  const TBitmap& picture = *job.Picture;
  const TIOParamsVals& params = *job.Params;
  png_set_write_fn(png, const_cast<TPngJob*>(&job), PngWriteFn, PngFlushFn);
  png_set_IHDR(png, info, png_uint_32(picture.Width()), png_uint_32(picture.Height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, PngPixelsPerMetre(params.DpiX), PngPixelsPerMetre(params.DpiY),
               PNG_RESOLUTION_METER);
  if (const int mask = FilterMask(params.PngFilter); mask >= 0)
    png_set_filter(png, PNG_FILTER_TYPE_BASE, mask);
  png_color_16 background{};  // black: the writer's fixed background
  png_set_bKGD(png, info, &background);
  if (!job.Profile->empty())
    png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, job.Profile->data(),
                 png_uint_32(job.Profile->size()));
  png_set_compression_level(png, params.PngCompression);
  png_set_bgr(png);
  png_write_info(png, info);

  const int passes = png_set_interlace_handling(png);
  const double percentPerRow = 100.0 / (double(passes) * picture.Height());
  int rowsDone = 0;
  bool aborted = false;
  for (int pass = 0; pass < passes && !aborted; ++pass) {
    for (int y = 0; y < picture.Height(); ++y) {
      png_bytep row = const_cast<png_bytep>(picture.Row(y));
      png_write_rows(png, &row, 1);
      ++rowsDone;
      if (job.Progress->OnProgress) job.Progress->OnProgress(int(rowsDone * percentPerRow));
      if (job.Progress->Aborting && job.Progress->Aborting()) {
        aborted = true;
        break;
      }
    }
  }
  if (aborted) return TPngOutcome::Aborted;
  png_write_end(png, info);
  return TPngOutcome::Complete;
}

// Frees the libpng structures on every exit, also when a callback throws.
struct TPngWriteStructs {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  ~TPngWriteStructs() { png_destroy_write_struct(&Png, Info ? &Info : nullptr); }
};

}  // namespace

unsigned PngPixelsPerMetre(int dpi) {
  const double perMetre = std::nearbyint(double(dpi) * 100.0 * kInchesPerCentimetre);
  if (!(perMetre > 0.0)) return 0;
  return unsigned(perMetre < kPngMaxUint ? perMetre : kPngMaxUint);
}

namespace {

TPngOutcome WritePng(bool (*sink)(void*, const std::uint8_t*, std::size_t), void* target,
                     const TBitmap& bitmap, const TIOParamsVals& params,
                     const TWriteProgress& progress) {
  TPngWriteStructs structs;
  structs.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorFn, PngWarningFn);
  if (!structs.Png) return TPngOutcome::Failed;
  structs.Info = png_create_info_struct(structs.Png);
  if (!structs.Info) return TPngOutcome::Failed;

  // 1-bit and palette pictures are stored as RGB too, through a 24-bit copy;
  // the caller's bitmap keeps its depth.
  TBitmap expanded;
  const TBitmap* picture = &bitmap;
  if (bitmap.BitsPerPixel() != 24) {
    expanded = ToTrueColor(bitmap);
    picture = &expanded;
  }
  const std::vector<std::uint8_t> profile =
      params.KeepMetadata ? IccProfileOf(params) : std::vector<std::uint8_t>{};
  const TPngJob job{sink, target, picture, &params, &progress, &profile};
  return RunPngWrite(structs.Png, structs.Info, job);
}

}  // namespace

void WritePngStream(std::ostream& stream, const TBitmap& bitmap, const TIOParamsVals& params,
                    const TWriteProgress& progress) {
  if (WritePng(OstreamSink, &stream, bitmap, params, progress) == TPngOutcome::Failed)
    throw EInvalidGraphic(kPngWriteError);
}


bool WritePngStream(std::vector<std::uint8_t>& stream, const TBitmap& bitmap,
                    const TIOParamsVals& params, TIOProgressContext& context) {
  TWriteProgress progress;
  progress.OnProgress = context.OnProgress;
  progress.Aborting = [&context] { return context.Aborting; };
  const TPngOutcome outcome = WritePng(VectorSink, &stream, bitmap, params, progress);
  if (outcome == TPngOutcome::Failed) {
    context.Aborting = true;
    throw EInvalidGraphic(kPngWriteError);
  }
  return outcome == TPngOutcome::Complete;
}

}  // namespace plumvex
