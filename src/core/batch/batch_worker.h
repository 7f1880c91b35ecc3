#pragma once
// TBatchWorker: converts one batch file at a time into one output type, with
// its own work objects (the loader, and the pipelines' work pixel graphic), so
// that several workers can run side by side without sharing any mutable
// state.
//
// The steps of each type are the format's pipeline (output_formats.h), the
// same the window runs, writing straight to the destination without reading
// it back and moving the gauge once per batch stage (two for JPG, three for
// the others; the loading of the source ends the first).
//
// A JPG result carries the resolution and the COM and APPn markers of a JPEG
// source, because the record that read the source writes the result. It
// carries nothing from an earlier file: the record is reset before each load.
//
// Destinations are written whole or not at all (a scratch file in the same
// folder renamed into place). A destination that is one of the job's source
// files or a folder is refused before anything is read.
//
// A file can be given up while it runs (Abandoned): its result never lands.
//
// Options (TBatchOptions): the fit box shrinks each picture after EditPicture;
// with SkipIfLarger the result is written beside the destination first and
// only put in place when it is smaller than its source; with KeepDates the
// result then gets the source's modification time.
//
// A JPEG source (.jpg, .jpeg, .jpe) that no EditPicture and no fit box
// changed is handed to the pipelines as TPipelineTarget::UneditedJpeg, so
// that a JPEG XL result recompresses it without loss.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/batch/batch_job.h"
#include "core/batch/source_guard.h"
#include "core/pipelines/pipeline_result.h"
#include "core/platform/image_io.h"
#include "core/platform/local_clock.h"
#include "core/quality/workspace_engines.h"
#include "core/settings/batch_options.h"

namespace plumvex {

// What became of one batch row.
struct TBatchFileResult {
  std::string Source;
  std::string Destination;
  bool Ok = false;
  std::uint64_t Bytes = 0;   // size of the written file (of the result not kept, when Skipped)
  std::uint64_t SourceBytes = 0;  // size of the source file
  // Ok, but not written: the result was not smaller than the source
  // (TBatchOptions::SkipIfLarger); an existing destination is left as it was.
  bool Skipped = false;
  int Width = 0;             // pixel size of the picture written
  int Height = 0;
  std::string Error;         // why the row failed; empty when Ok
  // The row failed because the destination's storage failed (disk full, I/O
  // error): the source is not to blame, and a later run may succeed.
  bool StorageFault = false;
  // What a format's size limit chose (when it was on for the row's type).
  std::optional<TTargetOutcome> Target;
  // The written file against the picture it was made from (with
  // MeasureQuality, when it could be read back and compared).
  std::optional<TQualityFigures> Quality;
  // The file was made from the JPEG source's coefficients without loss
  // (TPipelineResult::JpegRecompressed).
  bool JpegRecompressed = false;
  // Given up while it ran (TBatchWorker::Abandoned): not Ok, nothing written.
  bool Abandoned = false;
};

// One result a source is converted into.
struct TBatchOutput {
  TOutputFormat Type = TOutputFormat::JPG;
  std::string Destination;
};

// Converts batch files one after another; see the file comment for the steps.
class TBatchWorker {
 public:
  // `clock` stamps the TIFF DateTime tag.
  explicit TBatchWorker(TLocalClock clock = LocalTimeNow);

  // Converts `source` into `destination` as `type` with `settings`. `onStage`
  // (may be empty) runs after each completed stage. Never throws: any failure
  // gives a result with Ok false and the reason; an existing destination is
  // then left as it was.
  TBatchFileResult CompressFile(const std::string& source, const std::string& destination,
                                TOutputFormat type, const TCompressionSettings& settings,
                                const TSourceGuard& guard,
                                const std::function<void()>& onStage = {});

  // Converts `source` into every output in turn, reading the source once. A
  // source that cannot be read fails every output with the same reason; a
  // refused destination fails only its own output. One result per output, in
  // order.
  std::vector<TBatchFileResult> CompressSource(const std::string& source,
                                               const std::vector<TBatchOutput>& outputs,
                                               const TCompressionSettings& settings,
                                               const TSourceGuard& guard);

  // `idle` (may be empty) runs at every progress report of the reader and of
  // the pipelines, row by row within a stage, so that a window on the same
  // thread can repaint during a long read, reduction or write. It reports no
  // progress of its own and must not touch the worker.
  void SetIdle(std::function<void()> idle);

  // Changes each picture after loading, before any compression (may be empty).
  std::function<void(TBitmap& picture)> EditPicture;
  // Reads every written file back and compares it with the (edited) picture,
  // for TBatchFileResult::Quality. Off for the batch dialog, which shows no
  // figures; the command line turns it on.
  bool MeasureQuality = false;
  // Threads one AV1 encode may use (TIOParamsVals::EncoderThreads); workers
  // running side by side share the cores. 0: every usable core.
  int EncoderThreads = 0;
  // The run's options; the suffix is the caller's (it names the destination).
  TBatchOptions Options;
  // Polled while a file runs (from the worker's thread; may be empty): once
  // it answers true the file in hand is given up. Its pipeline stops at its
  // next row where it can (an AVIF encode runs to its end), and its result,
  // written under a scratch name, is removed instead of put in place, so an
  // older destination stays as it was. The result is then Abandoned.
  std::function<bool()> Abandoned;

 private:
  TBitmap& Load(const std::string& source);
  // Runs the pipeline of `type` for the loaded `picture` into
  // result.Destination; throws the pipeline's reason when it failed.
  void Write(const TBitmap& picture, TOutputFormat type, const TCompressionSettings& settings,
             const std::function<void()>& onStage, TBatchFileResult& result);

  TImageEnIO loader_;          // reads every source; its record writes the JPG results
  TWorkspaceEngines engines_;  // the pipelines and their work pixel graphic
  TLocalClock clock_;
  std::function<void()> idle_;
  // The source just loaded when it is a JPEG file whose picture is unchanged.
  std::filesystem::path uneditedJpeg_;
};

}  // namespace plumvex
