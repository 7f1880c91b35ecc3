#pragma once
// TForm12: the "Progress" window in which one batch run happens. The batch
// engine runs on a worker thread of the window's own (it is Qt-free), so the
// window handles its events throughout, even during one long library call
// (an AVIF or JPEG XL encode of a large photo); the engine's gauge, count and
// results reach the window as queued calls. Stop (or Esc) asks "Would you
// like to stop compression?" at once; while the question is open the worker
// waits at its next report. "Yes" gives the run up there and then: the file
// in hand is abandoned (its scratch file removed, never put in place; a call
// that cannot be interrupted finishes in the background and its output is
// dropped), and the window shows the end of the run. "No" lets the run go
// on. After the run the button reads "OK", the window adds the run's summary
// line (files done, failed and skipped, bytes before and after, the saving,
// in the user's decimal separator) and, when files failed, grows to list them
// with their reasons; then it waits to be dismissed.
#include <QDialog>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/batch/batch_engine.h"
#include "gui/batch/batch_messages.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace plumvex::gui {

class TForm12 : public QDialog {
  Q_OBJECT
 public:
  // `stopFlag` is the batch dialog's FBatchStop: set while Stop's question is
  // open, cleared by the answer.
  TForm12(bool& stopFlag, QWidget* parent = nullptr);
  // Waits for a worker still finishing an abandoned file.
  ~TForm12() override;

  // Shows the window modally and runs `job` in it at once; returns when the
  // user dismisses the window after the run.
  TBatchSummary ShowModalAndRun(const TBatchJob& job);
  // One run in the (already shown) window; returns when the run has ended
  // (or was given up), leaving the window open with "OK". Events are handled
  // meanwhile. A worker still finishing the file a previous run gave up is
  // waited for first.
  TBatchSummary Run(const TBatchJob& job);
  bool Running() const { return running_; }
  // Whether a worker thread is still at work (a run, or the file a given-up
  // run abandoned).
  bool WorkerBusy() const;
  // Waits, handling events, until no worker is at work.
  void WaitForWorker();

  // "Stop" during the run sets the stop flag; "OK" afterwards closes.
  void Button1Click();

  // Asks the stop question; tests answer in its place.
  TAskUser AskUser;
  // Runs on the worker thread at each gauge report, with its percent, before
  // the window is told (may be empty). Tests hold the worker there to stand
  // for a long stage.
  std::function<void(int percent)> WorkerGauge;

  QProgressBar* Gauge1;
  QLabel* Label1;
  QPushButton* Button1;
  QLabel* LabelSummary;     // the run's summary, shown after the run
  QTreeWidget* ListFailed;  // "File", "Reason": the failed files, shown when there are any

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 public slots:
  // A close request during the run is not acted on; the run goes on.
  void reject() override;

 private:
  void LayOut();
  // Shows the summary and the failed files of a finished run.
  void ShowSummary(const TBatchTotals& totals);
  // Back to the bare gauge, label and button of a run in progress.
  void HideSummary();

  // The callbacks of one run: reports go to the window as queued calls that
  // are dropped once the run is over or given up.
  TBatchCallbacks WorkerCallbacks();
  // On the worker thread: waits while the stop question is open.
  void WaitWhileAsking();
  // Ends the run in the window: full gauge, "OK", the summary.
  void EndRun(const TBatchTotals& totals);

  bool& stopFlag_;
  bool running_ = false;
  // The run the queued reports belong to; reports of another are dropped.
  int runId_ = 0;
  TBatchSummary shown_;  // what the window has been told of the current run
  bool finished_ = false;  // the current run's end has reached the window
  std::thread worker_;
  std::atomic<bool> workerBusy_{false};
  std::atomic<bool> abandoned_{false};  // the current run was given up
  std::mutex askMutex_;
  std::condition_variable askChanged_;
  bool asking_ = false;  // the stop question is open (guarded by askMutex_)
};

}  // namespace plumvex::gui
