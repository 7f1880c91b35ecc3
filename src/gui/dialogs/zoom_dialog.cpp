/*
 * Runs a non-modal, stay-on-top zoom dialog over TForm1's image view, with a percent spin box and
 * a slider whose position maps to the zoom on a square-root scale. Each show records the view's
 * zoom and the zoom menu's mark. While Preview is checked, slider moves apply the zoom to the
 * active result view and move the main form's slider. OK gives the clamped percent to the view
 * synchroniser as a user-defined zoom. Cancel, Esc and the close box restore the recorded zoom and
 * mark. The trackQuiet_ and spinQuiet_ flags stop the two controls' handlers from feeding each
 * other.
 */
#include "gui/dialogs/zoom_dialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "gui/mainwindow/view_sync.h"
#include "gui/mainwindow/zoom_math.h"
#include "gui/palettes/spin_edit.h"
#include "gui/platform/image_view.h"
#include "gui/workspace/form1.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {

int ZoomDialogPosition(double zoom) {
  const long double k = ZoomSliderFactor;
  // A zoom of 1 or below gives a ratio of 0, so sqrt never sees a negative value.
  const long double ratio = std::max<long double>(0, (static_cast<long double>(zoom) - 1) / k);
  // The position grows with the square root of (zoom - 1) / ZoomSliderFactor; it is rounded half
  // to even and kept within the slider's range.
  return std::clamp(RoundHalfEven(std::sqrt(ratio)), kSliderMin, kSliderMax);
}

// CustomizeWindowHint limits the frame to the listed hints: a title, a system menu and a close
// button, with no minimise or maximise.
TForm2::TForm2(TForm1& form)
    : QDialog(&form, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      form_(form) {
  setObjectName("Form2");
  setWindowTitle(UiText("Dialog", "Zoom"));
  setModal(false);
  setFixedSize(229, 135);

  Label1 = new QLabel(UiText("Dialog", "Zoom:"), this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(12, 14, 40, 20);
  SpinEdit1 = new TSpinEdit(1, 1000, 100, this);
  SpinEdit1->setObjectName("SpinEdit1");
  SpinEdit1->setGeometry(56, 12, 64, 22);
  Label2 = new QLabel("%", this);
  Label2->setObjectName("Label2");
  Label2->setGeometry(124, 14, 16, 20);
  TrackBar1 = new QSlider(Qt::Horizontal, this);
  TrackBar1->setObjectName("TrackBar1");
  TrackBar1->setRange(kSliderMin, kSliderMax);
  TrackBar1->setValue(kSliderHundred);
  TrackBar1->setPageStep(1);
  TrackBar1->setTickInterval(50);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setGeometry(8, 42, 213, 30);
  CheckBox1 = new QCheckBox(UiText("Dialog", "Preview"), this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setChecked(true);
  CheckBox1->setGeometry(12, 80, 100, 20);
  Button1 = new QPushButton(UiText("Dialog", "OK"), this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  Button1->setGeometry(64, 104, 75, 25);
  Button2 = new QPushButton(UiText("Dialog", "Cancel"), this);
  Button2->setObjectName("Button2");
  Button2->setGeometry(146, 104, 75, 25);

  connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
  connect(SpinEdit1, &TSpinEdit::valueChanged, this, [this] { SpinEdit1Change(); });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TForm2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TForm2::FormShow() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  // Recorded on every show, so Cancel returns to the zoom the view had when the dialog last
  // opened.
  savedZoom_ = form_.ImageEnView1->Zoom();
  SpinEdit1->SetValue(RoundHalfEven(savedZoom_));
  // The track bar's reaction is on: a moved position already previews.
  TrackBar1->setValue(ZoomDialogPosition(savedZoom_));
  savedMark_ = form_.Views->ZoomMark();
}

void TForm2::TrackBar1Change() {
  if (trackQuiet_) return;
  // Without this flag, the spin box's change would move the slider back to the position of the
  // rounded percent and run this handler again.
  spinQuiet_ = true;
  SpinEdit1->SetValue(ZoomOfPosition(TrackBar1->value()));
  spinQuiet_ = false;
  if (CheckBox1->isChecked()) {
    Preview();
    form_.TrackBar1->setValue(TrackBar1->value());  // the main slider's handler zooms "Original"
  }
  ProcessPendingEvents();
}

void TForm2::SpinEdit1Change() {
  if (spinQuiet_) return;
  // Without this flag, the slider moving would reset the typed percent to the zoom of its rounded
  // position.
  trackQuiet_ = true;
  TrackBar1->setValue(ZoomDialogPosition(SpinEdit1->Value()));
  trackQuiet_ = false;
  ProcessPendingEvents();
}

void TForm2::CheckBox1Click() {
  // Unchecking leaves the previewed zoom in place; only checking applies the spin box's value
  // again.
  if (CheckBox1->isChecked()) Preview();
}

void TForm2::Preview() {
  // Only the active result view; "Original" follows through the main slider.
  form_.ResultView(form_.ActiveSlot())->SetZoom(SpinEdit1->Value());
}

void TForm2::Button1Click() {
  // A number typed beyond the range reads as typed until the box loses the focus.
  // The synchroniser holds the zoom menu's mark: setting the menu here
  // behind its back once let the next resize re-fit "Full image".
  form_.Views->UserDefinedZoom(std::clamp(SpinEdit1->Value(), 1, kMaxZoom));
  hide();
}

void TForm2::Button2Click() {
  // The saved mark is restored together with the zoom, so the zoom menu shows the choice it had
  // before the dialog opened.
  form_.Views->RestoreZoom(savedZoom_, savedMark_);
  hide();
}

// Esc and the close box reach reject, so they cancel exactly like Cancel.
void TForm2::reject() { Button2Click(); }

}  // namespace plumvex::gui
