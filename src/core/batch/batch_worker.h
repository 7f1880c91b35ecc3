#pragma once
// TBatchWorker: converts one batch file at a time into one output type, with
// its own work objects (loader and JPEG writer, PNG writer, work pixel
// graphic), so that several workers can run side by side without sharing any
// mutable state.
//
// Each type's steps, in stage order (the caller's step callback runs after
// each stage; JPG has two stages, the others three):
//   JPG  load | set the writer fields, save by the ".jpg" extension
//   GIF  load into a source pixel graphic | reduce into the work image |
//        hand over as a bitmap, transparent colour = bottom-left pixel,
//        encode, cut the credit comment, write
//   PNG  load (lossless: into the work image) | (reduced: reduce) |
//        hand over, write as 8-bit RGB, Paeth rows, deflate level 7
//   TIF  load into a source pixel graphic | black-and-white conversion (never
//        dithered) or the source as it is, drawn into a TIFF graphic |
//        compression chosen, write
//
// A JPG result carries the resolution and the COM and APPn markers of a JPEG
// source, because the component that read the source writes the result. It
// carries nothing from an earlier file: the record is reset before each load.
//
// Destinations are written whole or not at all (a scratch file in the same
// folder renamed into place). A destination that is one of the job's source
// files or a folder is refused before anything is read.
#include <cstdint>
#include <functional>
#include <string>

#include "core/batch/batch_job.h"
#include "core/batch/source_guard.h"
#include "core/colour/pixel_graphic.h"
#include "core/platform/image_io.h"
#include "core/writers/tiff_graphic.h"

namespace plumvex {

// What became of one batch row.
struct TBatchFileResult {
  std::string Source;
  std::string Destination;
  bool Ok = false;
  std::uint64_t Bytes = 0;   // size of the written file
  int Width = 0;             // pixel size of the picture written
  int Height = 0;
  std::string Error;         // why the row failed; empty when Ok
};

// Stages of a type's branch: 2 for JPG, 3 for the others.
int BatchStageCount(TBatchFileType type);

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
                                TBatchFileType type, const TCompressionSettings& settings,
                                const TSourceGuard& guard,
                                const std::function<void()>& onStage = {});

  // `idle` (may be empty) runs at every progress report of the reader and of
  // the JPG and PNG writers, row by row within a stage, so that a window on
  // the same thread can repaint during a long read or write. It reports no
  // progress of its own and must not touch the worker.
  void SetIdle(std::function<void()> idle);

  // Changes each picture after loading, before any compression (may be empty).
  std::function<void(TBitmap& picture)> EditPicture;

 private:
  TBitmap& Load(const std::string& source);
  void WriteJpg(const TCompressionSettings& s, const std::string& dest,
                const std::function<void()>& stage);
  void WriteGif(const TCompressionSettings& s, const std::string& dest,
                const std::function<void()>& stage);
  void WritePng(const TCompressionSettings& s, const std::string& dest,
                const std::function<void()>& stage);
  void WriteTif(const TCompressionSettings& s, const std::string& dest,
                const std::function<void()>& stage);
  TPixelGraphic& Work();

  TImageEnIO loader_;     // reads every source and writes the JPG results
  TImageEnIO pngWriter_;  // writes the PNG results; never reads, so no densities
  TPGImage work_;         // the work pixel graphic of the reductions
  TLocalClock clock_;
};

}  // namespace plumvex
