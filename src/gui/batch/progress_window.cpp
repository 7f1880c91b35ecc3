#include "gui/batch/progress_window.h"

#include <QDir>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QTreeWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <string_view>
#include <chrono>
#include <utility>

#include "core/batch/batch_summary.h"
#include "gui/platform/size_texts.h"
#include "gui/workspace/form1.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {
namespace {
// Looked up at each use: the language is chosen after static texts are made.
QString StopCaption() { return UiText("Batch", "Stop"); }
QString OkCaption() { return UiText("Batch", "OK"); }
constexpr QSize kRunSize(321, 114);          // the window during a run
constexpr int kSummaryHeight = 22;           // the summary line under the count
constexpr QSize kFailuresSize(560, 330);     // at least this large when it lists failures
}  // namespace

TForm12::TForm12(bool& stopFlag, QWidget* parent) : QDialog(parent), stopFlag_(stopFlag) {
  setObjectName(QStringLiteral("Form12"));
  setWindowTitle(UiText("Batch", "Progress"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setMinimumSize(kRunSize);
  resize(kRunSize);
  AskUser = MessageBoxAsker(this);

  Gauge1 = new QProgressBar(this);
  Gauge1->setObjectName(QStringLiteral("Gauge1"));
  Gauge1->setGeometry(12, 12, 297, 24);
  Gauge1->setRange(0, 100);
  Gauge1->setValue(0);
  Gauge1->setTextVisible(true);
  Gauge1->setFormat(QStringLiteral("%p%"));
  Gauge1->setAlignment(Qt::AlignCenter);
  QPalette blue = Gauge1->palette();
  blue.setColor(QPalette::Highlight, QColor(0, 0, 255));
  Gauge1->setPalette(blue);

  Label1 = new QLabel(UiText("Batch", "0 of 0 files were successfully compressed!"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(4, 46, 313, 18);
  Label1->setAlignment(Qt::AlignCenter);
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);

  Button1 = new QPushButton(OkCaption(), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(123, 78, 75, 25);
  connect(Button1, &QPushButton::clicked, this, &TForm12::Button1Click);

  LabelSummary = new QLabel(this);
  LabelSummary->setObjectName(QStringLiteral("LabelSummary"));
  LabelSummary->setAlignment(Qt::AlignCenter);
  LabelSummary->hide();
  ListFailed = new QTreeWidget(this);
  ListFailed->setObjectName(QStringLiteral("ListFailed"));
  ListFailed->setColumnCount(2);
  ListFailed->setHeaderLabels({UiText("Batch", "File"), UiText("Batch", "Reason")});
  ListFailed->setRootIsDecorated(false);
  ListFailed->setUniformRowHeights(true);
  ListFailed->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListFailed->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListFailed->hide();
  LayOut();
}

void TForm12::LayOut() {
  const int w = width(), h = height();
  Gauge1->setGeometry(12, 12, w - 24, 24);
  Label1->setGeometry(4, 46, w - 8, 18);
  int top = 66;
  if (!LabelSummary->isHidden()) {
    LabelSummary->setGeometry(4, top, w - 8, 18);
    top += kSummaryHeight;
  }
  if (!ListFailed->isHidden()) ListFailed->setGeometry(12, top + 4, w - 24, h - top - 4 - 45);
  Button1->setGeometry((w - 75) / 2, h - 36, 75, 25);
}

void TForm12::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOut();
}

void TForm12::HideSummary() {
  LabelSummary->hide();
  ListFailed->hide();
  ListFailed->clear();
  setMinimumSize(kRunSize);
  resize(kRunSize);
  LayOut();
}

void TForm12::ShowSummary(const TBatchTotals& totals) {
  LabelSummary->setText(
      QString::fromStdString(BatchSummaryText(totals, UserDecimalPoint().toStdString())));
  LabelSummary->show();
  QSize size(std::max(kRunSize.width(), LabelSummary->sizeHint().width() + 24),
             kRunSize.height() + kSummaryHeight);
  if (!totals.Failures.empty()) {
    const TBatchFailure* previous = nullptr;
    for (const TBatchFailure& failure : totals.Failures) {
      // A source that cannot be read fails each of the run's types alike:
      // it is listed once.
      if (previous && previous->Source == failure.Source && previous->Reason == failure.Reason) continue;
      previous = &failure;
      auto* row = new QTreeWidgetItem(ListFailed);
      const QString file = QDir::toNativeSeparators(QString::fromStdString(failure.Source));
      // A reader's reason starts with the file's name, which the first
      // column shows already.
      std::string_view why = failure.Reason;
      if (why.starts_with(failure.Source + ": ")) why.remove_prefix(failure.Source.size() + 2);
      const QString reason = QString::fromUtf8(why.data(), qsizetype(why.size()));
      row->setText(0, file);
      row->setText(1, reason);
      row->setToolTip(0, file);
      row->setToolTip(1, reason);
    }
    ListFailed->resizeColumnToContents(0);
    ListFailed->show();
    size = size.expandedTo(kFailuresSize);
  }
  setMinimumSize(size.boundedTo(kFailuresSize).expandedTo(kRunSize));
  resize(size.expandedTo(this->size()));
  LayOut();
}

TForm12::~TForm12() {
  abandoned_ = true;
  {
    std::lock_guard lock(askMutex_);
    asking_ = false;
  }
  askChanged_.notify_all();
  if (worker_.joinable()) worker_.join();
}

TBatchSummary TForm12::ShowModalAndRun(const TBatchJob& job) {
  TBatchSummary summary;
  // Until the run starts, as during it, the window cannot be closed.
  running_ = true;
  Button1->setText(StopCaption());
  // The run starts once the modal loop is up, so the window is on screen
  // and answers events while it works.
  QTimer::singleShot(0, this, [this, &job, &summary] { summary = Run(job); });
  exec();
  return summary;
}

bool TForm12::WorkerBusy() const { return workerBusy_.load(); }

void TForm12::WaitForWorker() {
  while (workerBusy_) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (worker_.joinable()) worker_.join();
}

void TForm12::WaitWhileAsking() {
  std::unique_lock lock(askMutex_);
  askChanged_.wait(lock, [this] { return !asking_; });
}

TBatchCallbacks TForm12::WorkerCallbacks() {
  // Each report is handed to the window's thread; there it counts only while
  // its run is the window's current one.
  const int id = runId_;
  const auto post = [this, id](auto show) {
    QMetaObject::invokeMethod(
        this, [this, id, show = std::move(show)] {
          if (id == runId_ && running_) show();
        },
        Qt::QueuedConnection);
  };
  TBatchCallbacks callbacks;
  callbacks.Gauge = [this, post](int percent) {
    if (WorkerGauge) WorkerGauge(percent);
    WaitWhileAsking();
    post([this, percent] { Gauge1->setValue(percent); });
  };
  callbacks.Label = [this, post](const std::string& text) {
    WaitWhileAsking();
    post([this, text = QString::fromStdString(text)] { Label1->setText(text); });
  };
  callbacks.FileDone = [this, post](const TBatchFileResult& result) {
    post([this, result] {
      shown_.Totals.Add(result);
      if (result.Ok && !result.Skipped) ++shown_.Succeeded;
    });
  };
  // Within a long read or write the worker stops for the open question too.
  callbacks.Idle = [this] { WaitWhileAsking(); };
  callbacks.Abandoned = [this] { return abandoned_.load(); };
  return callbacks;
}

TBatchSummary TForm12::Run(const TBatchJob& job) {
  running_ = true;
  finished_ = false;
  stopFlag_ = false;
  Button1->setText(StopCaption());
  HideSummary();
  Gauge1->setValue(0);
  const int id = ++runId_;  // late reports of an earlier run are dropped
  shown_ = {};
  shown_.Files = int(job.Files.size() * job.Types().size());
  // A file given up by the previous run may still be finishing; Stop
  // meanwhile ends this run before it starts.
  WaitForWorker();
  if (!running_) {
    EndRun(shown_.Totals);
    return shown_;
  }
  abandoned_ = false;
  workerBusy_ = true;
  worker_ = std::thread([this, id, job, callbacks = WorkerCallbacks()] {
    const TBatchSummary summary = RunBatch(job, callbacks);
    QMetaObject::invokeMethod(
        this, [this, id, summary] {
          if (id != runId_ || !running_) return;
          shown_ = summary;
          finished_ = true;
        },
        Qt::QueuedConnection);
    workerBusy_ = false;
  });
  while (running_ && !finished_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (finished_) {
    worker_.join();
  }
  // Given up, the worker finishes the abandoned file in the background; the
  // next run, or the window's end, waits for it.
  EndRun(shown_.Totals);
  return shown_;
}

void TForm12::EndRun(const TBatchTotals& totals) {
  Gauge1->setValue(100);
  Button1->setText(OkCaption());
  ShowSummary(totals);
  running_ = false;
  QCoreApplication::processEvents();
}

void TForm12::Button1Click() {
  if (!running_) {
    accept();
    return;
  }
  {
    std::lock_guard lock(askMutex_);
    if (asking_) return;
    asking_ = true;  // the worker waits at its next report
  }
  stopFlag_ = true;
  const bool yes = AskUser({CoreText("Batch", kStopQuestion), TMessageIcon::Warning, true});
  stopFlag_ = false;
  if (yes && running_ && !finished_) {
    // What the worker reported before it stopped for the question is counted.
    QCoreApplication::processEvents();
    if (!finished_) {
      abandoned_ = true;
      shown_.Stopped = true;
      running_ = false;
    }
  }
  {
    std::lock_guard lock(askMutex_);
    asking_ = false;
  }
  askChanged_.notify_all();
}

void TForm12::reject() {
  if (!running_) QDialog::reject();
}

void TForm12::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Button1Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TForm12::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) CentreOnScreen(this);
}

}  // namespace plumvex::gui
