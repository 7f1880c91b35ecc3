#include "gui/mainwindow/edit_commands.h"

#include <QAction>
#include <utility>

#include "core/platform/flip_rotate.h"
#include "core/edit/resample.h"
#include "gui/dialogs/change_size_dialog.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/platform/image_view.h"
#include "gui/platform/screen_cursor.h"
#include "gui/workspace/form1.h"

namespace plumvex::gui {

TEditCommands::TEditCommands(TForm1& form) : form_(form) {}

TEditCommands::~TEditCommands() = default;

void TEditCommands::ShowPicture(TBitmap picture) {
  form_.ReplacePicture(std::move(picture));
  UpdateUndo1();
}

void TEditCommands::UpdateUndo1() {
  if (form_.Commands) form_.Commands->Undo1->setEnabled(form_.FLoaded && undo_.Held());
}

void TEditCommands::Begin() {
  SetScreenCursor(TScreenCursor::crHourGlass);
  ProcessPendingEvents();
}

void TEditCommands::DiscardAndRecreate() {
  form_.DiscardResults();
  form_.AutoCreateResults();
  SetScreenCursor(TScreenCursor::crDefault);
  ProcessPendingEvents();
}

void TEditCommands::Mirrorhorizontally1Click() {
  if (form_.FBusy) return;
  Begin();
  if (form_.FLoaded) {
    undo_.Save(*form_.FPicture);
    ShowPicture(FlipHorizontal(*form_.FPicture));
  }
  DiscardAndRecreate();
}

void TEditCommands::Mirrorvertically1Click() {
  if (form_.FBusy) return;
  Begin();
  if (form_.FLoaded) {
    undo_.Save(*form_.FPicture);
    ShowPicture(FlipVertical(*form_.FPicture));
  }
  DiscardAndRecreate();
}

void TEditCommands::Rotate(int angle) {
  if (form_.FBusy) return;
  Begin();
  if (form_.FLoaded && form_.FPicture->BitsPerPixel() == 24) {
    undo_.Save(*form_.FPicture);
    ShowPicture(RotateByAngle(*form_.FPicture, angle));
  }
  DiscardAndRecreate();
}

TForm4& TEditCommands::Form4() {
  if (!form4_) form4_ = new TForm4(&form_);
  return *form4_;
}

void TEditCommands::ExecChangeSizeDialog() {
  TForm4& dialog = Form4();
  TChangeSizeSettings settings;
  settings.U_width = form_.U_width;
  settings.U_height = form_.U_height;
  settings.U_resolution = form_.U_resolution;
  settings.R_resolution = form_.R_resolution;
  settings.R_quality = form_.R_quality;
  dialog.Prepare(settings, form_.FPicture->Width(), form_.FPicture->Height());
  dialog.exec();
  // FormClose: the dialog's settings are remembered however it closed.
  const TChangeSizeSettings& chosen = dialog.Settings();
  form_.U_width = chosen.U_width;
  form_.U_height = chosen.U_height;
  form_.U_resolution = chosen.U_resolution;
  form_.R_resolution = chosen.R_resolution;
  form_.R_quality = chosen.R_quality;
  form_.FNewWidth = dialog.FNewWidth();
  form_.FNewHeight = dialog.FNewHeight();
}

void TEditCommands::Changesize1Click() {
  if (form_.FBusy || !form_.FLoaded) return;
  form_.FNewWidth = 0;
  form_.FNewHeight = 0;
  if (RunChangeSizeDialog)
    RunChangeSizeDialog();
  else
    ExecChangeSizeDialog();
  const int width = form_.FNewWidth, height = form_.FNewHeight;
  if (width <= 0 || height <= 0) return;
  Begin();
  if (form_.FLoaded) {
    try {
      const TResampleQuality quality =
          form_.R_quality != 0 ? TResampleQuality::rqHigh : TResampleQuality::rqNormal;
      TBitmap resized = ResamplePicture(*form_.FPicture, width, height, quality);
      undo_.Save(*form_.FPicture);
      ShowPicture(std::move(resized));
    } catch (const std::exception&) {
      // Out of memory or a size the dialog let through: the picture stays.
      SetScreenCursor(TScreenCursor::crDefault);
      return;
    }
  }
  // The size panel: "Original size: " keeps the size of the file on disk.
  form_.SBar1->SetPanelText(0, QString("%1x%2 pixels").arg(width).arg(height));
  DiscardAndRecreate();
}

void TEditCommands::Undo1Click() {
  if (form_.FBusy || !form_.FLoaded || !undo_.Held()) return;
  Begin();
  TBitmap previous = undo_.Take();
  // The picture is shown and compressed as true colour, as after opening.
  if (previous.BitsPerPixel() != 24) previous = ToTrueColor(previous);
  ShowPicture(std::move(previous));
  form_.DiscardResults();
  form_.PageControl1Change();
  ProcessPendingEvents();
  form_.AutoCreateResults();
  SetScreenCursor(TScreenCursor::crDefault);
  ProcessPendingEvents();
}

void ConnectEditCommands(const TCommandTable& t, TEditCommands& edits) {
  TEditCommands* e = &edits;
  QObject::connect(t.Mirrorhorizontally1, &QAction::triggered, e, [e] { e->Mirrorhorizontally1Click(); });
  QObject::connect(t.Mirrorvertically1, &QAction::triggered, e, [e] { e->Mirrorvertically1Click(); });
  QObject::connect(t.RotateLeft[0], &QAction::triggered, e, [e] { e->N90degrees1Click(); });
  QObject::connect(t.RotateLeft[1], &QAction::triggered, e, [e] { e->N180degrees1Click(); });
  QObject::connect(t.RotateLeft[2], &QAction::triggered, e, [e] { e->N270degrees1Click(); });
  QObject::connect(t.RotateRight[0], &QAction::triggered, e, [e] { e->N90degrees2Click(); });
  QObject::connect(t.RotateRight[1], &QAction::triggered, e, [e] { e->N180degrees2Click(); });
  QObject::connect(t.RotateRight[2], &QAction::triggered, e, [e] { e->N270degrees2Click(); });
  QObject::connect(t.Changesize1, &QAction::triggered, e, [e] { e->Changesize1Click(); });
  QObject::connect(t.Undo1, &QAction::triggered, e, [e] { e->Undo1Click(); });
}

}  // namespace plumvex::gui
