/*
 * Carries out the main window's picture edits on the form's FPicture. Mirroring, turning and
 * resizing each save the current picture into the single undo slot when a picture is loaded, hand
 * the edited bitmap to ReplacePicture and then call PictureReplaced. Undo puts the saved bitmap
 * back the same way. Every handler returns at once while the form is busy and shows the hour-glass
 * cursor before the pixel work. The change-size dialog is made on first use, and its settings are
 * copied back after every run. ConnectEditCommands ties the table's actions to these handlers.
 */
#include "gui/mainwindow/edit_commands.h"

#include <QAction>
#include <utility>

#include "core/platform/flip_rotate.h"
#include "core/edit/resample.h"
#include "gui/dialogs/change_size_dialog.h"
#include "gui/mainwindow/command_table.h"
#include "gui/platform/image_view.h"
#include "gui/platform/screen_cursor.h"
#include "gui/workspace/form1.h"

namespace plumvex::gui {

TEditCommands::TEditCommands(TForm1& form) : form_(form) {}

TEditCommands::~TEditCommands() = default;

void TEditCommands::UpdateUndo1() {
  // The command table may not exist yet, and then nothing is touched.
  if (form_.Commands) form_.Commands->Undo1->setEnabled(form_.FLoaded && undo_.Held());
}

void TEditCommands::Begin() {
  SetScreenCursor(TScreenCursor::crHourGlass);
  // Letting pending events run makes the hour-glass appear before the blocking pixel work starts.
  ProcessPendingEvents();
}

void TEditCommands::Mirrorhorizontally1Click() {
  if (form_.FBusy) return;
  Begin();
  if (form_.FLoaded) {
    // The slot holds one picture, so each edit overwrites the state saved by the previous one.
    undo_.Save(*form_.FPicture);
    form_.ReplacePicture(FlipHorizontal(*form_.FPicture));
  }
  // This runs even when nothing is loaded, so the results are re-created in every case.
  form_.PictureReplaced();
}

void TEditCommands::Mirrorvertically1Click() {
  if (form_.FBusy) return;
  Begin();
  if (form_.FLoaded) {
    undo_.Save(*form_.FPicture);
    form_.ReplacePicture(FlipVertical(*form_.FPicture));
  }
  form_.PictureReplaced();
}

void TEditCommands::Rotate(int angle) {
  if (form_.FBusy) return;
  Begin();
  // A loaded picture that is not 24-bit is neither saved to the slot nor changed, but the results
  // are still re-created below.
  if (form_.FLoaded && form_.FPicture->BitsPerPixel() == 24) {
    undo_.Save(*form_.FPicture);
    form_.ReplacePicture(RotateByAngle(*form_.FPicture, angle));
  }
  form_.PictureReplaced();
}

TForm4& TEditCommands::Form4() {
  if (!form4_) form4_ = new TForm4(&form_);
  return *form4_;
}

QSize TEditCommands::ExecChangeSizeDialog() {
  TForm4& dialog = Form4();
  dialog.Prepare(changeSize_, form_.FPicture->Width(), form_.FPicture->Height());
  dialog.exec();
  // FormClose: the dialog's settings are remembered however it closed.
  changeSize_ = dialog.Settings();
  return {dialog.FNewWidth(), dialog.FNewHeight()};
}

void TEditCommands::Changesize1Click() {
  if (form_.FBusy || !form_.FLoaded) return;
  // The test hook, when set, takes the place of the modal dialog.
  newSize_ = RunChangeSizeDialog ? RunChangeSizeDialog() : ExecChangeSizeDialog();
  const int width = newSize_.width(), height = newSize_.height();
  // Cancel answers 0 by 0, so the handler leaves here before the cursor changes or anything is
  // saved.
  if (width <= 0 || height <= 0) return;
  Begin();
  // This is checked again because Begin lets pending events run first.
  if (form_.FLoaded) {
    try {
      const TResampleQuality quality =
          changeSize_.R_quality != 0 ? TResampleQuality::rqHigh : TResampleQuality::rqNormal;
      TBitmap resized = ResamplePicture(*form_.FPicture, width, height, quality);
      // The undo copy is saved only after resampling succeeds, so a throw leaves both the picture
      // and the undo slot as they were.
      undo_.Save(*form_.FPicture);
      form_.ReplacePicture(std::move(resized));
    } catch (const std::exception&) {
      // Out of memory or a size the dialog let through: the picture stays.
      SetScreenCursor(TScreenCursor::crDefault);
      return;
    }
  }
  // The size panel shows the new size; "Original size: " keeps the size of
  // the file on disk.
  form_.PictureReplaced();
}

void TEditCommands::Undo1Click() {
  if (form_.FBusy || !form_.FLoaded || !undo_.Held()) return;
  Begin();
  TBitmap previous = undo_.Take();
  // The picture is shown and compressed as true colour, as after opening.
  if (previous.BitsPerPixel() != 24) previous = ToTrueColor(previous);
  form_.ReplacePicture(std::move(previous));
  form_.PictureReplaced();
}

void ConnectEditCommands(const TCommandTable& t, TEditCommands& edits) {
  TEditCommands* e = &edits;
  // Each connection has `e` as its context, so it ends when the edit commands object is destroyed.
  QObject::connect(t.Mirrorhorizontally1, &QAction::triggered, e, [e] { e->Mirrorhorizontally1Click(); });
  QObject::connect(t.Mirrorvertically1, &QAction::triggered, e, [e] { e->Mirrorvertically1Click(); });
  // The left turns pass positive angles and the right turns negative ones, which matches Rotate's
  // counter-clockwise convention.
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
