#pragma once
// The steps the format pipelines share: the guard around a run, the
// work pixel graphic, writing through a stream writer, and the end of a run
// (reading the file back when the target asks for it, the size, "created").
#include <exception>
#include <filesystem>
#include <functional>
#include <utility>

#include "core/pipelines/failed_run.h"
#include "core/pipelines/pipeline.h"
#include "core/platform/file_replace.h"
#include "core/writers/stream_writer.h"

namespace plumvex {

// Runs `step`; any failure makes `result` not created, without a picture,
// with the reason in Error (and StorageFault when the storage failed). A transparent colour already picked is kept (the
// window shows it in its swatch even when the writing failed). Returns whether
// the step completed.
template <class Step>
bool GuardedRun(TPipelineResult& result, Step&& step) {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (...) {
    const TPipelineResult failed = FailedRunResult();
    result.Error = failed.Error;
    if (failed.StorageFault) result.StorageFault = true;
  }
  result.Created = false;
  result.ReadBack = TBitmap();
  result.Width = result.Height = 0;
  result.FileSize = 0;
  return false;
}

// The work pixel graphic of `work`, created when the holder has none.
TPixelGraphic& WorkGraphic(TPGImage& work);
// Lets the work pixel graphic go once a run no longer needs it, unless the
// target keeps it (TPipelineTarget::KeepWorkImage): the file is then read
// back with one picture fewer in memory. References from WorkGraphic die.
void ReleaseWorkGraphic(TPGImage& work, const TPipelineTarget& target);

// Encodes `picture` with `writer` and the fields of `params`, reporting the
// writer's percent to `percent` (may be empty), then creates or replaces
// `file` with the bytes. Throws EInvalidGraphic naming the file when the codec
// fails or `stopping` (may be empty) asked it to stop, EFileError when the file
// cannot be written; an existing file is then left as it was.
void WriteEncodedFile(const std::filesystem::path& file, const TBitmap& picture,
                      const TIOParamsVals& params, TStreamWriter writer,
                      const TPercentProgress& percent,
                      const std::function<bool()>& stopping = {});

// Decodes `file` into result.ReadBack, converted to sRGB from the profile the
// file carries, and sets Width and Height from it. The
// reader's percent goes to `percent` (may be empty). Throws what the reader
// throws (EInvalidGraphic); `result` is then left as it was.
void ReadBackInto(TPipelineResult& result, const std::filesystem::path& file,
                  const TPercentProgress& percent = {});

// The successful end of a run: with target.ReadBack, ReadBackInto; otherwise
// Width and Height of `written`, the picture handed to the writer. Then
// FileSize from the file and Created. Throws as ReadBackInto does, or when the
// size cannot be taken.
void FinishRun(TPipelineResult& result, const TPipelineTarget& target, const TBitmap& written,
               const TPercentProgress& percent = {});
// The same with the size of the picture written, which may be gone by now.
void FinishRun(TPipelineResult& result, const TPipelineTarget& target, int writtenWidth,
               int writtenHeight, const TPercentProgress& percent = {});

// FinishRun for a run that wrote `picture`, the very picture it was given,
// without loss: with target.ReadBack the file is first compared with the
// picture as it is decoded (FileDecodesTo), and when it matches the result
// says so (ReadBackIsPicture) instead of holding a second copy of it. Any
// other file is read back whole.
void FinishLosslessRun(TPipelineResult& result, const TPipelineTarget& target,
                       const TBitmap& picture, const TPercentProgress& percent = {});

// The whole run of a format written straight from the picture (JPG, WEBP,
// AVIF): stage 1 writes with `writer` and the target's writer params as
// `applySettings` fills them from `settings`, stage 2 finishes the run.
using TApplySettings = void (*)(const TCompressionSettings&, TIOParamsVals&);
TPipelineResult RunDirectEncode(const TBitmap& picture, const TCompressionSettings& settings,
                                const TPipelineTarget& target, const TPipelineProgress& progress,
                                TStreamWriter writer, TApplySettings applySettings);

}  // namespace plumvex
