#pragma once
// TViewSynchroniser: keeps the "Original" view and the active result view at
// one zoom and scroll position, and runs the zoom commands, the zoom slider,
// the zoom menu's check marks and the drag cursor.
#include <QObject>

namespace plumvex::gui {

class TForm1;
class TImageEnView;

// The zoom and scroll coupling of the main window's five views.
class TViewSynchroniser : public QObject {
  Q_OBJECT
 public:
  explicit TViewSynchroniser(TForm1& form);  // owned by the form, not parented

  // Connects the views' signals and the slider.
  void Attach();

  // Zoom menu presets: all five views get the zoom; that item alone is checked.
  void N251Click() { Preset(25); }
  void N501Click() { Preset(50); }
  void N751Click() { Preset(75); }
  void N1001Click() { Preset(100); }
  void N2001Click() { Preset(200); }
  void N3001Click() { Preset(300); }
  void Preset(int zoom);
  // Fits the picture into ImageEnView1, never enlarging it.
  void Fullimage1Click();
  // Marks zoom `z` in the zoom menu (running the preset's command when it is one).
  void SetZoom(int z);
  void TrackBar1Change();
  void ImageEnView1ViewChange();
  void ResultViewChange(int slot);
  // Gives `view` zoom FZoom and the shared scroll position without copying back.
  void AlignView(TImageEnView* view);

  // Moves the slider to `position` without running TrackBar1Change.
  void MoveSliderQuietly(int position);

  // Whether "&Full image" holds the zoom menu's mark.
  bool FullImageChecked() const { return zoomMark_ == kFullImageItem; }
  // Puts the zoom menu's one mark back on the item the zoom commands chose.
  void ShowZoomMark();

 private:
  void CheckOnly(int zoomItem);  // index into the eight zoom items
  void MouseMoved(TImageEnView* view, Qt::MouseButtons buttons);
  bool ViewHasPicture(TImageEnView* view) const;
  TImageEnView* ActiveResultViewIfCreated() const;

  static constexpr int kFullImageItem = 6;
  TForm1& form_;
  int zoomMark_ = 3;  // "100%"
};

}  // namespace plumvex::gui
