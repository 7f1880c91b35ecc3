// TForm1: the result tabs, the View menu's tab commands and the size report.
#include <QStringList>
#include <filesystem>
#include <system_error>

#include "core/platform/saving_text.h"
#include "core/quality/quality_figures.h"
#include "gui/mainwindow/page_control.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/mainwindow/view_sync.h"
#include "gui/mainwindow/zoom_math.h"
#include "gui/platform/image_view.h"
#include "gui/platform/size_texts.h"
#include "gui/workspace/form1.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {

namespace {

// The size the results are measured against: the file on disk, or 3 bytes
// per pixel for a pasted picture; 0 when unknown.
std::uint64_t OriginalBytes(const TForm1& form) {
  if (form.FFileName == "***") {
    return form.FPicture ? std::uint64_t(form.FPicture->Width()) * 3 * std::uint64_t(form.FPicture->Height()) : 0;
  }
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(form.FFileName, error);
  return error ? 0 : bytes;
}

std::uint64_t ResultBytes(const TForm1& form, TOutputFormat slot) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(form.TempFile(slot), error);
  return error ? 0 : bytes;
}

}  // namespace

void TForm1::UpdateTabTips() {
  // Each created result's tab tells its size and the saving at a glance.
  const std::uint64_t original = OriginalBytes(*this);
  for (TOutputFormat slot : kOutputFormats) {
    QString tip;
    if (Created(slot)) {
      const QString saving = QString::fromStdString(SavingText(original, ResultBytes(*this, slot)));
      tip = CoreText("Format", FormatOf(slot).SizeLabel) + UserFileSizeText(TempFile(slot));
      if (!saving.isEmpty()) tip += " (" + saving + ")";
    }
    PageControl1->setTabToolTip(int(FormatIndex(slot)), tip);
  }
}

bool TForm1::PageControl1Changing() {
  if (FBusy || Creating()) return false;
  if (FLoaded) Views->AlignView(ImageEnView1);
  for (TOutputFormat slot : kOutputFormats) {
    if (Created(slot)) Views->AlignView(ResultView(slot));
  }
  ProcessPendingEvents();
  return true;
}

void TForm1::PageControl1Change() {
  ShowActivePalette();
  UpdateTabTips();
  const TOutputFormat slot = ActiveSlot();
  if (Created(slot)) {
    ReportResult(slot);
    TImageEnView* view = ResultView(slot);
    Views->AlignView(view);
    view->setFocus();
  }
  ProcessPendingEvents();
}

void TForm1::ReportResult(TOutputFormat slot) {
  TImageEnView* view = ResultView(slot);
  SBar1->ClearPanels();
  SBar1->SetPanelText(spPictureSize, UiText("MainWindow", "%1x%2 pixels")
                                         .arg(view->PictureSize().width())
                                         .arg(view->PictureSize().height()));
  SBar1->SetPanelText(spOriginalSize, UiText("MainWindow", "Original size: %1").arg(OriginalSizeText()));
  SBar1->SetPanelText(spResultSize, CoreText("Format", FormatOf(slot).SizeLabel) + UserFileSizeText(TempFile(slot)));
  SBar1->SetPanelText(spZoom, UiText("MainWindow", "Zoom: %1").arg(QString("%1%").arg(RoundHalfEven(view->Zoom()))));
  // The size texts stay as they are; the quality figure and a missed size
  // limit have panels of their own.
  SBar1->SetPanelText(spQuality, QualityPanel(Figures(slot)));
  // The last panel: the saving against the original ("−62 %"), that a JPEG
  // was recompressed without loss ("JPEG repacked"), then a missed size limit.
  QStringList notes;
  notes << QString::fromStdString(SavingText(OriginalBytes(*this), ResultBytes(*this, slot)));
  if (Figures(slot).JpegRecompressed) notes << UiText("MainWindow", "JPEG repacked");
  notes << QString::fromStdString(TargetPanelText(Figures(slot), UserDecimalPoint().toStdString()));
  notes.removeAll(QString());
  SBar1->SetPanelText(spSaving, notes.join(", "));
}

QString TForm1::QualityPanel(const TResultFigures& figures) {
  // "lossless (JPEG recompressed)" is twice as wide as the quality panel: the
  // panel says "lossless" and the last panel, which takes the rest of the
  // bar, says "JPEG repacked" beside the saving (short enough to be read
  // whole at the window's smallest width).
  if (figures.JpegRecompressed) return CoreText("Quality", QualityText(TQualityFigures{}));
  return CoreText("Quality", QualityPanelText(figures));
}

QString TForm1::OriginalSizeText() const {
  // A pasted picture has no file: its size is counted at 3 bytes per pixel.
  return FFileName == "***" ? UserRawSizeText(FPicture->Width(), FPicture->Height())
                            : UserFileSizeText(FFileName);
}

void TForm1::SelectResultTab(TOutputFormat slot) {
  if (FBusy || Creating()) return;
  const int index = int(FormatIndex(slot));
  const bool alreadyActive = PageControl1->currentIndex() == index;
  if (!PageControl1->SelectTab(index)) return;
  // A change of tab runs PageControl1Change through currentChanged; staying on
  // the same tab does not, so it runs here.
  if (alreadyActive) PageControl1Change();
}

}  // namespace plumvex::gui
