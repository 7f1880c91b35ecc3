// TForm1: opening a picture file (from the dialog, a drop, the command line or
// Recent files), pasting one, and the re-creation rule after every change of
// the picture.
#include <QMessageBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <system_error>

#include "core/pipelines/colour_plan.h"
#include "core/pipelines/output_formats.h"
#include "core/platform/errors.h"
#include "core/platform/file_extension.h"
#include "core/platform/image_reader.h"
#include "core/platform/size_text.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/edit_commands.h"
#include "gui/mainwindow/file_dialogs.h"
#include "gui/mainwindow/recent_files.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/mainwindow/view_sync.h"
#include "gui/mainwindow/zoom_math.h"
#include "gui/platform/image_view.h"
#include "gui/platform/screen_cursor.h"
#include "gui/workspace/form1.h"
#include "gui/workspace/picture_reader.h"
#include "gui/workspace/quality_meter.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {

void TForm1::Open1Click() {
  if (FBusy) return;
  const QString chosen = ChooseOpenFile ? ChooseOpenFile() : ExecOpenDialog(this, QString::fromStdString(FOpenPath));
  if (chosen.isEmpty()) return;
  OpenFile(chosen);
}

void TForm1::OpenFile(const QString& chosen) {
  if (FBusy || chosen.isEmpty()) return;
  const std::string fileName = chosen.toStdString();
  FOpenPath = std::filesystem::path(fileName).parent_path().string();
  SetScreenCursor(TScreenCursor::crHourGlass);
  // The file is read on a worker thread: a large photo takes seconds, and the
  // window answers meanwhile. The picture shown stays until the new one is
  // read; opening another file before then abandons this one.
  reader_->Start(
      fileName,
      [this](int percent) {
        // A creation still running for the picture shown keeps its own bar.
        if (Creating()) return;
        SetStatusText(spZoom, UiText("MainWindow", "Reading:"));
        Progress(1, 1, percent);
      },
      [this, chosen](TReadPicture read) { FinishOpen(chosen, std::move(read)); });
  if (AfterStartingRead) AfterStartingRead();
}

bool TForm1::Opening() const { return reader_ && reader_->Busy(); }

void TForm1::FinishOpen(const QString& chosen, TReadPicture read) {
  const std::string fileName = chosen.toStdString();
  if (!read.Ok) {
    // A file that cannot be read leaves the previous picture and its results
    // as they were, but says so: a silent failure looks like a hang. The
    // first panel is too narrow for the reason, so a message box shows the
    // whole text; it does not block, which keeps a drop or a start-up open
    // from waiting on it.
    if (FLoaded && !Creating()) {
      ReportPicture();
      PageControl1Change();
    } else if (!Creating()) {
      SBar1->ClearPanels();
    }
    const QString failure = QString::fromStdString(OpenFailureText(fileName, read.Error));
    SBar1->SetPanelText(spPictureSize, failure);
    auto* box = new QMessageBox(QMessageBox::Warning, "Plumvex", failure, QMessageBox::Ok, this);
    box->setObjectName("OpenFailure");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    SetScreenCursor(TScreenCursor::crDefault);
    ProcessPendingEvents();
    return;
  }
  // The name and caption change only with the picture: a file that fails to
  // open must not lend its name and size to the picture still shown.
  FFileName = fileName;
  setWindowTitle(QString(kCaption) + " - " + QString::fromStdString(FFileName));
  // The expansion of a 1-bit picture is an edit that undo can take back.
  if (!read.OneBit.Empty()) Edits->UndoSlot().Save(read.OneBit);
  ReplacePicture(std::move(read.Picture));
  RememberJpegSource(fileName);
  Views->TakeOriginalPosition();

  Recent->Add(chosen);
  Views->AlignView(ImageEnView1);
  ImageEnView1->setFocus();
  PictureReplaced();

  // Back to 100 % through the slider, which the other views follow.
  Views->MoveSliderQuietly(PositionOfZoom(100));
  Views->TrackBar1Change();
  ProcessPendingEvents();
}

std::string OpenFailureText(const std::string& fileName, const std::string& readerMessage) {
  // The reader names the file with its whole path; the panel names it by its
  // own name, so the reason stays in sight.
  std::string reason = readerMessage;
  const std::string prefix = fileName + ": ";
  if (reason.compare(0, prefix.size(), prefix) == 0) reason.erase(0, prefix.size());
  const QString shown = reason.empty() ? UiText("MainWindow", "unknown error") : QString::fromStdString(reason);
  return UiText("MainWindow", "Cannot read %1: %2")
      .arg(QString::fromStdString(std::filesystem::path(fileName).filename().string()), shown)
      .toStdString();
}

void TForm1::RememberJpegSource(const std::string& fileName) {
  const auto& jpeg = FormatOf(TOutputFormat::JPG).Extensions;
  std::error_code ec;
  FJpegSource.clear();
  FJpegPicture = FPicture;
  FJpegTime = std::filesystem::last_write_time(fileName, ec);
  if (!ec && std::find(jpeg.begin(), jpeg.end(), LowerExtension(fileName)) != jpeg.end()) FJpegSource = fileName;
}

std::filesystem::path TForm1::UneditedJpeg() const {
  // Every edit, paste and undo puts a new picture in FPicture.
  const bool samePicture = !FJpegPicture.owner_before(FPicture) && !FPicture.owner_before(FJpegPicture);
  if (FJpegSource.empty() || !samePicture) return {};
  // A file changed since (saved over by another program) no longer holds the picture shown.
  std::error_code ec;
  if (std::filesystem::last_write_time(FJpegSource, ec) != FJpegTime || ec) return {};
  return FJpegSource;
}

void TForm1::OpenCommandLineFile(const QStringList& arguments) {
  if (arguments.size() < 2) return;
  // A file URL (as some file managers pass) is taken as its local path.
  const QUrl url(arguments[1]);
  OpenWhenShown(url.isLocalFile() ? url.toLocalFile() : arguments[1], kShowWaitTries);
}

void TForm1::OpenWhenShown(const QString& file, int triesLeft) {
  // A window just shown is not on screen yet: a palette placed beside it then
  // was mapped one title bar too high, over the tabs (the window manager
  // had not placed the window). The open waits until the window is shown
  // and active, two seconds at most; a window not shown at all opens at once.
  const QWindow* window = windowHandle();
  if (triesLeft > 0 && isVisible() && window && !(window->isExposed() && isActiveWindow())) {
    QTimer::singleShot(kShowWaitMilliseconds, this, [this, file, triesLeft] { OpenWhenShown(file, triesLeft - 1); });
    return;
  }
  OpenFile(file);
}

void TForm1::PastePicture(TBitmap picture) {
  if (FBusy || picture.Empty()) return;
  // The pasted picture comes after a file still being read: that open is off.
  reader_->Abandon();
  SetScreenCursor(TScreenCursor::crHourGlass);
  ProcessPendingEvents();
  Edits->UndoSlot().Save(*FPicture);
  ReplacePicture(std::move(picture));
  Views->TakeOriginalPosition();
  setWindowTitle(QString(kCaption) + " - " + UiText("MainWindow", "image from clipboard"));
  FFileName = "***";  // from now on the size is reported as 3 bytes per pixel
  PictureReplaced();
}

void TForm1::ReportPicture() {
  SBar1->ClearPanels();
  SBar1->SetPanelText(spPictureSize,
                      UiText("MainWindow", "%1x%2 pixels").arg(FPicture->Width()).arg(FPicture->Height()));
  SBar1->SetPanelText(spOriginalSize, UiText("MainWindow", "Original size: %1").arg(OriginalSizeText()));
  SBar1->SetPanelText(spZoom,
                      UiText("MainWindow", "Zoom: %1").arg(QString("%1%").arg(RoundHalfEven(ImageEnView1->Zoom()))));
}

void TForm1::PictureReplaced() {
  ReportPicture();
  DiscardResults();
  PageControl1Change();
  ProcessPendingEvents();
  AutoCreateResults();
  SetScreenCursor(TScreenCursor::crDefault);
  ProcessPendingEvents();
}

void TForm1::DiscardResults() {
  // No creation nor figure of a discarded result is wanted any more.
  AbandonCreations();
  qualityMeter_->Stop();
  for (TOutputFormat slot : kOutputFormats) {
    ++resultTickets_[FormatIndex(slot)];
    Created(slot) = false;
    figures_[FormatIndex(slot)] = {};
    ResultView(slot)->Blank();
  }
}

void TForm1::AutoCreateResults() {
  // One pass: the results appear in the table's order, however the workers
  // finish them.
  const std::uint64_t pass = ++passes_;
  for (TOutputFormat slot : kOutputFormats) {
    if (AutoCreate(slot)) ApplyPipeline(slot, pass);
  }
  if (AfterStartingCreations) AfterStartingCreations();
}

void TForm1::AttachRecentFiles() {
  // "Recent files" goes in a group of its own between the save commands
  // (all of them: it once split them) and "Batch conversion...".
  QMenu* fileMenu = nullptr;
  for (QObject* holder : Commands->Open1->associatedObjects()) {
    if (auto* menu = qobject_cast<QMenu*>(holder)) fileMenu = menu;
  }
  if (!fileMenu) return;
  QAction* before = fileMenu->actions().contains(Commands->Batchconversion1) ? Commands->Batchconversion1 : nullptr;
  Recent->AttachMenu(fileMenu, before, [this](const QString& file) { OpenFile(file); });
  if (before) fileMenu->insertSeparator(before);
}

namespace {
// The first local file of a drag, or an empty text.
QString DraggedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}
}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString file = DraggedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  // Opened after the drop has finished, so the dragging program is not kept
  // waiting while the results are created.
  QTimer::singleShot(0, this, [this, file] { OpenFile(file); });
}

}  // namespace plumvex::gui
