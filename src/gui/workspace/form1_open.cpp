// TForm1: opening a picture file and the re-creation rule after every change
// of the picture.
#include <QSlider>
#include <exception>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "core/platform/size_text.h"
#include "gui/mainwindow/file_dialogs.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/mainwindow/view_sync.h"
#include "gui/mainwindow/zoom_math.h"
#include "gui/platform/bitmap_image.h"
#include "gui/platform/image_view.h"
#include "gui/platform/screen_cursor.h"
#include "gui/workspace/form1.h"

namespace plumvex::gui {

void TForm1::Open1Click() {
  if (FBusy) return;
  const QString chosen = ChooseOpenFile ? ChooseOpenFile() : ExecOpenDialog(this, QString::fromStdString(FOpenPath));
  if (chosen.isEmpty()) return;
  const std::string fileName = chosen.toStdString();
  FOpenPath = std::filesystem::path(fileName).parent_path().string();
  ProcessPendingEvents();

  std::string whyNot;
  if (!LoadPicture(fileName, whyNot)) {
    // A file that cannot be read leaves the previous picture and its results
    // as they were, but says so: a silent failure looks like a hang.
    SBar1->SetPanelText(0, QString::fromStdString(OpenFailureText(fileName, whyNot)));
    SetScreenCursor(TScreenCursor::crDefault);
    ProcessPendingEvents();
    return;
  }
  ReportOpenedPicture();

  Views->AlignView(ImageEnView1);
  ImageEnView1->setFocus();

  DiscardResults();
  PageControl1Change();
  ProcessPendingEvents();
  AutoCreateResults();

  // Back to 100 % through the slider, which the other views follow.
  Views->MoveSliderQuietly(PositionOfZoom(100));
  Views->TrackBar1Change();
  SetScreenCursor(TScreenCursor::crDefault);
  ProcessPendingEvents();
}

std::string OpenFailureText(const std::string& fileName, const std::string& readerMessage) {
  // The reader names the file with its whole path; the panel names it by its
  // own name, so the reason stays in sight.
  std::string reason = readerMessage;
  const std::string prefix = fileName + ": ";
  if (reason.compare(0, prefix.size(), prefix) == 0) reason.erase(0, prefix.size());
  if (reason.empty()) reason = "unknown error";
  return "Cannot read " + std::filesystem::path(fileName).filename().string() + ": " + reason;
}

bool TForm1::LoadPicture(const std::string& fileName, std::string& whyNot) {
  try {
    SetScreenCursor(TScreenCursor::crHourGlass);
    ProcessPendingEvents();
    TIOParamsVals params;
    TReadOptions options;
    options.Background = kWhite;  // fill for what the file leaves uncovered
    TBitmap picture = ReadImageFile(fileName, params, options);
    // The pipelines work on true colour: palette pictures (GIF, 4- and 8-bit
    // BMP) are expanded like 1-bit ones, so GIF palettes come from median cut.
    if (picture.BitsPerPixel() != 24) picture = ToTrueColor(picture);
    const QImage shown = ToQImage(picture);
    if (shown.isNull()) throw EInvalidGraphic("the picture is too big to show: " + fileName);
    // The name and caption change only with the picture: a file that fails to
    // open must not lend its name and size to the picture still shown.
    FFileName = fileName;
    setWindowTitle(QString(kCaption) + " - " + QString::fromStdString(FFileName));
    FPicture = std::move(picture);
    ImageEnView1->SetPicture(shown);
    ImageEnView1->SetBackground(palette().color(QPalette::Button));
    FLoaded = true;
    Views->TakeOriginalPosition();
    return true;
  } catch (const std::exception& e) {
    whyNot = e.what();
    return false;
  }
}

void TForm1::ReportOpenedPicture() {
  SBar1->ClearPanels();
  SBar1->SetPanelText(0, QString("%1x%2 pixels").arg(FPicture.Width()).arg(FPicture.Height()));
  const std::string size =
      FFileName == "***" ? RawSizeText(FPicture.Width(), FPicture.Height()) : FileSizeText(FFileName);
  SBar1->SetPanelText(1, "Original size: " + QString::fromStdString(size));
  SBar1->SetPanelText(3, QString("Zoom: %1%").arg(RoundHalfEven(ImageEnView1->Zoom())));
}

void TForm1::DiscardResults() {
  for (TResultSlot slot : kResultSlots) {
    Created(slot) = false;
    ResultView(slot)->Blank();
  }
}

void TForm1::AutoCreateResults() {
  for (TResultSlot slot : kResultSlots) {
    if (AutoCreate(slot)) ApplyPipeline(slot);
  }
}

}  // namespace plumvex::gui
