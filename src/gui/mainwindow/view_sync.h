#pragma once
// TViewSynchroniser: keeps the "Original" view and the active result view at
// one zoom and scroll position, and runs the zoom commands, the zoom slider,
// the zoom menu's check mark and the drag cursor. It owns the shared zoom and
// scroll position (FZoom, FViewX, FViewY) and the gate FSyncViews; it is
// handed the views and the zoom controls, and asks the workspace the
// few things it needs through TViewSyncContext.
#include <QObject>
#include <QPointF>
#include <QString>
#include <array>
#include <functional>

#include "core/pipelines/output_formats.h"

class QAction;
class QLabel;
class QSlider;

namespace plumvex::gui {

class TImageEnView;

// The views: ImageEnView1 ("Original") and one result view per output
// format, in format order (ImageEnView2 ..).
struct TViewSet {
  TImageEnView* Original = nullptr;
  std::array<TImageEnView*, kOutputFormats.size()> Results{};
};

// The zoom controls of the main window: the slider, its zoom text and the
// eight items of the Zoom menu ("25%" .. "300%", "&Full image", "User defined...").
struct TZoomControls {
  QSlider* TrackBar1 = nullptr;
  QLabel* Label15 = nullptr;
  std::array<QAction*, 8> ZoomItems{};
};

// What the synchroniser reads from and tells the workspace.
struct TViewSyncContext {
  std::function<bool()> Busy;                           // FBusy
  std::function<bool()> Loaded;                         // FLoaded
  std::function<int()> ActiveSlot;                      // the active result tab, a format index
  std::function<bool(int)> Created;                     // the slot holds a result
  std::function<void(const QString&)> ShowZoomText;     // the status bar's zoom panel
};

// The zoom and scroll coupling of the main window's views.
class TViewSynchroniser : public QObject {
  Q_OBJECT
 public:
  TViewSynchroniser(TViewSet views, TViewSyncContext context);

  // Takes the zoom controls and connects the views' signals and the slider.
  void Attach(TZoomControls controls);

  // The Zoom menu's presets "25%" .. "300%" (N251Click ..): all views get
  // the zoom; that item alone is checked.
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
  // Takes the "Original" view's scroll position as the shared one (a new
  // picture), without copying it to any other view.
  void TakeOriginalPosition();

  // Moves the slider to `position` without running TrackBar1Change.
  void MoveSliderQuietly(int position);

  // Ctrl+wheel and Ctrl+plus/minus: `steps` zoom steps in (positive) or
  // out, a quarter more or less each in whole percent, keeping the picture
  // point under `at` (viewport pixels of `view`) in place; the other views
  // follow as from any zoom of that view.
  void ZoomBy(TImageEnView* view, int steps, QPointF at);
  // The whole percent `steps` zoom steps from `zoom` (1..1000).
  static int SteppedZoom(double zoom, int steps);

  // The zoom dialog's answers. OK: every view gets `zoom` and "User
  // defined..." alone is marked. Cancel: every view gets the zoom found at
  // showing and the mark goes back to the item `zoomMark` held then.
  void UserDefinedZoom(double zoom);
  void RestoreZoom(double zoom, int zoomMark);

  // Whether "&Full image" holds the zoom menu's mark.
  bool FullImageChecked() const { return zoomMark_ == kFullImageItem; }
  // The item holding the zoom menu's one mark (index into the eight items).
  // This record, not the menu, is the mark: the resize timer and the
  // view-change handlers read it, so every zoom command goes through here.
  int ZoomMark() const { return zoomMark_; }
  // Puts the zoom menu's one mark back on the item the zoom commands chose.
  void ShowZoomMark();

  // The shared zoom in whole percent and scroll position of the views.
  int Zoom() const { return FZoom; }
  int ViewX() const { return FViewX; }
  int ViewY() const { return FViewY; }

 private:
  static constexpr int kFullImageItem = 6;

  void CheckOnly(int zoomItem);  // index into the eight zoom items
  // The zoom the following views get for a leading view's `exact` zoom.
  double FollowZoom(double exact) const;
  void MouseMoved(TImageEnView* view, Qt::MouseButtons buttons);
  bool ViewHasPicture(TImageEnView* view) const;
  TImageEnView* ActiveResultViewIfCreated() const;
  std::array<TImageEnView*, kOutputFormats.size() + 1> AllViews() const;

  TViewSet views_;
  TViewSyncContext context_;
  TZoomControls controls_;
  int FZoom = 0;
  double followZoom_ = 0;  // FZoom, or the fitted zoom while "&Full image" holds the mark
  int FViewX = 0, FViewY = 0;
  // True when a change of one view may be copied to the others; cleared while
  // the synchroniser itself moves a view.
  bool FSyncViews = true;
  int zoomMark_ = 3;  // "100%"
};

}  // namespace plumvex::gui
