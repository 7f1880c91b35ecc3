#include "gui/batch/progress_window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTreeWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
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
constexpr qint64 kIdleEventsMs = 20;  // at most this long without events inside a read or write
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
      const QString reason = QString::fromStdString(failure.Reason);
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

TBatchSummary TForm12::Run(const TBatchJob& job) {
  running_ = true;
  Button1->setText(StopCaption());
  HideSummary();
  TBatchCallbacks callbacks;
  callbacks.Gauge = [this](int percent) {
    Gauge1->setValue(percent);
    ProcessPendingEvents();
  };
  callbacks.Label = [this](const std::string& text) {
    Label1->setText(QString::fromStdString(text));
    ProcessPendingEvents();
  };
  // Within a long read or write the window still repaints and takes Stop
  // presses; the readers report every row, far more often than a screen needs.
  QElapsedTimer sinceEvents;
  sinceEvents.start();
  callbacks.Idle = [&sinceEvents] {
    if (sinceEvents.elapsed() < kIdleEventsMs) return;
    ProcessPendingEvents();
    sinceEvents.restart();
  };
  // Each poll takes the press it finds, so a press counts once.
  callbacks.StopRequested = [this] { return std::exchange(stopFlag_, false); };
  callbacks.AskStop = [this](std::string_view question) {
    return AskUser({CoreText("Batch", question), TMessageIcon::Warning, true});
  };
  stopFlag_ = false;
  const TBatchSummary summary = RunBatch(job, callbacks);
  Gauge1->setValue(100);
  ProcessPendingEvents();
  Button1->setText(OkCaption());
  ShowSummary(summary.Totals);
  running_ = false;
  ProcessPendingEvents();
  return summary;
}

void TForm12::Button1Click() {
  if (running_) {
    stopFlag_ = true;
    return;
  }
  accept();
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
