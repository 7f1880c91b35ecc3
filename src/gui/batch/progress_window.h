#pragma once
// TForm12: the "Progress" window in which one batch run happens. It drives the
// batch engine on the window's own thread, shows the engine's gauge and count
// of successful files, and lets pending window events run at every report,
// so that repainting, the Stop button and Esc work during the run. Stop is
// only remembered; the engine asks "Would you like to stop compression?"
// after the next file that succeeds. After the run the button reads "OK", the
// window adds the run's summary line (files done, failed and skipped, bytes
// before and after, the saving, in the user's decimal separator) and, when
// files failed, grows to list them with their reasons; then it waits to be
// dismissed.
#include <QDialog>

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
  // `stopFlag` is the batch dialog's FBatchStop: set by Stop, read and cleared by the run.
  TForm12(bool& stopFlag, QWidget* parent = nullptr);

  // Shows the window modally and runs `job` in it at once; returns when the
  // user dismisses the window after the run.
  TBatchSummary ShowModalAndRun(const TBatchJob& job);
  // One run in the (already shown) window; returns when the run has ended,
  // leaving the window open with "OK".
  TBatchSummary Run(const TBatchJob& job);
  bool Running() const { return running_; }

  // "Stop" during the run sets the stop flag; "OK" afterwards closes.
  void Button1Click();

  // Asks the stop question; tests answer in its place.
  TAskUser AskUser;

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

  bool& stopFlag_;
  bool running_ = false;
};

}  // namespace plumvex::gui
