// TForm1: the result tabs, the View menu's tab commands and the size report.
#include "core/platform/size_text.h"
#include "gui/mainwindow/page_control.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/mainwindow/view_sync.h"
#include "gui/mainwindow/zoom_math.h"
#include "gui/platform/image_view.h"
#include "gui/workspace/form1.h"

namespace plumvex::gui {

bool TForm1::PageControl1Changing() {
  if (FBusy) return false;
  if (FLoaded) Views->AlignView(ImageEnView1);
  for (TResultSlot slot : kResultSlots) {
    if (Created(slot)) Views->AlignView(ResultView(slot));
  }
  ProcessPendingEvents();
  return true;
}

void TForm1::PageControl1Change() {
  ShowActivePalette();
  const TResultSlot slot = ActiveSlot();
  if (Created(slot)) {
    ReportResult(slot);
    TImageEnView* view = ResultView(slot);
    Views->AlignView(view);
    view->setFocus();
  }
  ProcessPendingEvents();
}

void TForm1::ReportResult(TResultSlot slot) {
  TImageEnView* view = ResultView(slot);
  SBar1->ClearPanels();
  SBar1->SetPanelText(0, QString("%1x%2 pixels").arg(view->Picture().width()).arg(view->Picture().height()));
  const std::string original =
      FFileName == "***" ? RawSizeText(FPicture.Width(), FPicture.Height()) : FileSizeText(FFileName);
  SBar1->SetPanelText(1, "Original size: " + QString::fromStdString(original));
  SBar1->SetPanelText(2, QString::fromUtf8(FormatOf(slot).SizeLabel) +
                             QString::fromStdString(FileSizeText(TempFile(slot))));
  SBar1->SetPanelText(3, QString("Zoom: %1%").arg(RoundHalfEven(view->Zoom())));
}

void TForm1::SelectResultTab(TResultSlot slot) {
  if (FBusy) return;
  PageControl1Changing();
  if (PageControl1->currentIndex() == int(FormatIndex(slot))) {
    PageControl1Change();
  } else {
    PageControl1->setCurrentIndex(int(FormatIndex(slot)));  // currentChanged runs PageControl1Change
  }
}

}  // namespace plumvex::gui
