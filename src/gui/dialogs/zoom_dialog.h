#pragma once
// TForm2: the zoom dialog "Zoom" of "User defined...": a zoom of 1 to 1000 %
// from a spin edit or a square-law track bar, with an optional preview on the
// active result view. OK zooms every view and marks "User defined...";
// Cancel (or Esc) restores the zoom and the zoom menu's marks found at showing.
// Modeless and on top of the main window.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace plumvex {
class TSpinEdit;
}

namespace plumvex::gui {

class TForm1;

// The zoom dialog.
class TForm2 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm2(TForm1& form);

  QLabel* Label1 = nullptr;       // "Zoom:"
  TSpinEdit* SpinEdit1 = nullptr;  // 1..1000
  QLabel* Label2 = nullptr;       // "%"
  QSlider* TrackBar1 = nullptr;   // 1..1000 on the square-law curve
  QCheckBox* CheckBox1 = nullptr;  // "Preview"
  QPushButton* Button1 = nullptr;  // "OK"
  QPushButton* Button2 = nullptr;  // "Cancel"

  void TrackBar1Change();
  void SpinEdit1Change();
  void CheckBox1Click();
  void Button1Click();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;
  // Esc, the window's close button and reject() all cancel.
  void reject() override;

 private:
  void FormShow();
  void Preview();

  TForm1& form_;
  double savedZoom_ = 100.0;  // the "Original" view's zoom at showing
  int savedMark_ = 3;  // the zoom menu's marked item at showing
  bool spinQuiet_ = false;   // SpinEdit1Change suspended
  bool trackQuiet_ = false;  // TrackBar1Change suspended
};

// Track bar position of a zoom: Round(sqrt((z - 1) / ZoomSliderFactor)), in 1..1000.
int ZoomDialogPosition(double zoom);

}  // namespace plumvex::gui
