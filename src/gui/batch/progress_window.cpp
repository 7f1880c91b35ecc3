#include "gui/batch/progress_window.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <utility>

#include "gui/workspace/form1.h"

namespace plumvex::gui {
namespace {
const QString kStopCaption = QStringLiteral("Stop");
const QString kOkCaption = QStringLiteral("OK");
constexpr qint64 kIdleEventsMs = 20;  // at most this long without events inside a read or write
}  // namespace

TForm12::TForm12(bool& stopFlag, QWidget* parent) : QDialog(parent), stopFlag_(stopFlag) {
  setObjectName(QStringLiteral("Form12"));
  setWindowTitle(QStringLiteral("Progress"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(321, 114);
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

  Label1 = new QLabel(QStringLiteral("0 of 0 files were successfully compressed!"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(4, 46, 313, 18);
  Label1->setAlignment(Qt::AlignCenter);
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);

  Button1 = new QPushButton(kOkCaption, this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(123, 78, 75, 25);
  connect(Button1, &QPushButton::clicked, this, &TForm12::Button1Click);
}

TBatchSummary TForm12::ShowModalAndRun(const TBatchJob& job) {
  TBatchSummary summary;
  // Until the run starts, as during it, the window cannot be closed.
  running_ = true;
  Button1->setText(kStopCaption);
  // The run starts once the modal loop is up, so the window is on screen
  // and answers events while it works.
  QTimer::singleShot(0, this, [this, &job, &summary] { summary = Run(job); });
  exec();
  return summary;
}

TBatchSummary TForm12::Run(const TBatchJob& job) {
  running_ = true;
  Button1->setText(kStopCaption);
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
    return AskUser({QString::fromUtf8(question.data(), qsizetype(question.size())), TMessageIcon::Warning, true});
  };
  stopFlag_ = false;
  const TBatchSummary summary = RunBatch(job, callbacks);
  Gauge1->setValue(100);
  ProcessPendingEvents();
  Button1->setText(kOkCaption);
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
