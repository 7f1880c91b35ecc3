#pragma once
// The batch engine without a window: converts every row of a TBatchJob in
// list order into the job's output type, reporting what the progress window
// shows through callbacks — the gauge, the count of successful files and the
// stop question.
//
// Gauge: a single-precision running total in percent advances in equal stage
// steps (JPG: two of 100/N x 0.5 per file, the others three of 100/N x 1/3)
// and is shown rounded to the nearest integer, halves to even. A failed row
// sets it to (j + 1) x 100 / N at once and is not counted. The run ends at 100.
//
// Several types: each row is converted into each type in turn, and every
// output counts as one file of its type in the gauge and the count (N is then
// rows x types). A skipped result (TBatchOptions::SkipIfLarger) is no failure
// but is not counted as compressed either.
//
// Stop: a Stop press is only remembered while a file runs; the question is
// asked after the next file that succeeds (never after a failed one). "Yes"
// ends the run, "No" forgets the press and the run goes on.
//
// Giving up (TBatchCallbacks::Abandoned): a window that runs the engine on a
// thread of its own asks its question at once and, on "Yes", gives the run
// up: the file in hand is abandoned (TBatchWorker::Abandoned: its result
// never lands), no further file starts, and the run ends as stopped without
// reporting the abandoned file.
#include <functional>
#include <string>
#include <string_view>

#include "core/batch/batch_job.h"
#include "core/batch/batch_summary.h"
#include "core/batch/batch_worker.h"
#include "core/platform/local_clock.h"
#include "core/platform/ui_text.h"

namespace plumvex {

// The question asked when Stop was pressed.
inline constexpr std::string_view kStopQuestion = PLUMVEX_UI_TEXT("Batch", "Would you like to stop compression?");

// What the engine tells its window, and how the window answers. Every member
// may be empty. The gauge and label calls are the points where a window lets
// its pending events run (repaint, the Stop button).
struct TBatchCallbacks {
  std::function<void(int percent)> Gauge;
  std::function<void(const std::string& text)> Label;
  // Polled after each gauge or label call: true when Stop was pressed since
  // the previous poll. A press before the run starts is discarded.
  std::function<bool()> StopRequested;
  // Asks `question` (kStopQuestion) with Yes and No; true for Yes. Without
  // it a Stop press ends the run after the next successful file.
  std::function<bool(std::string_view question)> AskStop;
  // Told about each row once it succeeded or failed, in list order.
  std::function<void(const TBatchFileResult& result)> FileDone;
  // Called often within a stage (each row a reader or writer reports), where
  // a window can let its events run between the gauge steps; Stop presses
  // made then are picked up at the next gauge or label call.
  std::function<void()> Idle;
  // Polled before each file and while it runs: true once the run is given up
  // (see the file comment). May be called from inside a reader or writer.
  std::function<bool()> Abandoned;
};

// How a run ended.
struct TBatchSummary {
  int Files = 0;          // N, the outputs at the start (rows x types)
  int Succeeded = 0;      // the count the label shows last
  bool Stopped = false;   // the user answered Yes to the stop question
  TBatchTotals Totals;    // done, failed, skipped, sizes and the failures' reasons
};

// The label text for `count` successful files of a run over `fileCount`, in
// the user's language: "0 of 1 file was successfully compressed!" for a run
// of one file, else "1 of N files was successfully compressed!" for a count
// of 1 and "C of N files were successfully compressed!" for any other count.
// BatchCountText(0, fileCount) is the text shown at the start.
std::string BatchCountText(int count, int fileCount);

// One whole run, on the caller's thread. `clock` stamps TIFF DateTime tags.
TBatchSummary RunBatch(const TBatchJob& job, const TBatchCallbacks& callbacks,
                       const TLocalClock& clock = LocalTimeNow);

}  // namespace plumvex
