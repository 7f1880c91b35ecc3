#pragma once
// The contract every format pipeline keeps, so that the window and the batch
// engine run the very same steps: one signature, one progress adapter, and a
// target that says where the file goes and whether it is read back.
//
//   window:  target = its temporary file, ReadBack on, progress = the status
//            bar's stages (TStageProgress)
//   batch:   target = the destination, ReadBack off, the writer record of the
//            source's reader, progress = one gauge step per batch stage
#include <filesystem>
#include <functional>
#include <type_traits>
#include <utility>

#include "core/colour/pixel_graphic.h"
#include "core/pipelines/pipeline_result.h"
#include "core/platform/bitmap.h"
#include "core/platform/io_params.h"
#include "core/platform/local_clock.h"
#include "core/platform/progress.h"
#include "core/settings/compression_settings.h"

namespace plumvex {

// Where one run writes its file and how.
struct TPipelineTarget {
  // Implicit, so that a plain path is a target read back by the window.
  TPipelineTarget(std::filesystem::path file) : File(std::move(file)) {}  // NOLINT

  std::filesystem::path File;
  // Decode the written file again for the result view. The batch writes
  // straight to its destination and shows nothing, so it skips this.
  bool ReadBack = true;
  // The record the JPEG writer starts from. None: a fresh one (the window's
  // shared writer, densities 0, no markers). The batch passes the record that
  // read the source, so a JPEG source's resolution and markers carry over.
  const TIOParamsVals* WriterParams = nullptr;
  // Stamps the TIFF DateTime tag.
  TLocalClock Clock = LocalTimeNow;
  // Compare the file read back with the picture (SSIM and PSNR) into
  // TPipelineResult::Quality. Only with ReadBack; TWorkspaceEngines does it.
  bool MeasureQuality = false;
  // Threads a multi-threaded encoder (AV1) may use for this run, for a
  // caller running several at once; 0 leaves the writer record's
  // (TIOParamsVals::EncoderThreads, by default every usable core).
  int EncoderThreads = 0;
  // Leave the written picture in the work image afterwards, as the window's
  // workspace keeps it. The batch never looks at it: without it a run holds
  // one picture fewer while the file is read back.
  bool KeepWorkImage = true;
};

// TPipelineProgress: the one way a pipeline reports how far it got. The window
// draws a bar of equal stages (`Bar`); the batch moves its gauge one step after
// each of a format's batch stages (`Step`). Either may be empty.
class TPipelineProgress {
 public:
  TPipelineProgress() = default;
  // Implicit: the window's bar (any callable taking stage, stages, percent)
  // is a progress sink as it is.
  template <class Bar>
    requires std::is_invocable_v<Bar&, int, int, int>
  TPipelineProgress(Bar bar) : bar_(std::move(bar)) {}  // NOLINT
  // A sink that counts finished stages (the batch gauge); `idle` (may be
  // empty) runs at every report within a stage, so that a window on the same
  // thread can repaint during a long read, reduction or write.
  static TPipelineProgress Steps(std::function<void()> step, std::function<void()> idle = {});

  // `percent` of stage `stage` of `stages` on the bar.
  void Mark(int stage, int stages, int percent) const;
  // A writer's or reader's percent as stage `stage` of `stages`; empty
  // without a bar, so that nothing is reported at all.
  TPercentProgress Percent(int stage, int stages) const;
  // The work pixel graphic's row events as stage `stage` of `stages`: percent
  // Round(step * 100 / max); empty without a bar and a stop request. Asks the
  // reduction to stop once Stopping().
  TPGProgressEvent Reduction(int stage, int stages) const;
  // One of the format's batch stages is done.
  void StageDone() const;

  // Lets the caller give up a run: `stop` is polled at every report (from the
  // pipeline's thread); once it answers true, colour reduction and the JPEG,
  // PNG and WebP writers stop at their next row and the run fails. An encoder
  // that reports nothing meanwhile (AVIF) runs to its end.
  void StopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }
  // Whether the caller has asked the run to stop.
  bool Stopping() const { return stop_ && stop_(); }

 private:
  TStageProgress bar_;
  std::function<void()> step_;
  std::function<bool()> stop_;
};

// A format's pipeline: turns `picture` into one file at `target` with the
// format's fields of `settings`, reducing colours (where the format does) in
// the work pixel graphic held by `work`, which keeps the picture drawn last.
// Never throws: a failure gives a result that is not created, with the reason
// in Error, and leaves an existing file at the target as it was.
using TPipeline = TPipelineResult (*)(const TBitmap& picture, const TCompressionSettings& settings,
                                      TPGImage& work, const TPipelineTarget& target,
                                      const TPipelineProgress& progress);

}  // namespace plumvex
