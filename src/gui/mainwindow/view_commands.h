#pragma once
// TViewCommands: the View menu's comparison of a result with the original
// ("&Compare with original": the original left of a draggable divider, the
// result right of it, in the result's own view and so at its zoom and
// scroll position; "Show &difference": the amplified difference instead) and
// the Zoom menu's "Zoom &in" / "Zoom &out" (Ctrl+plus, Ctrl+minus), which
// zoom about the mouse pointer when it is over the picture.
#include <QObject>
#include <QPointF>

class QAction;
class QMenu;

namespace plumvex::gui {

class TForm1;
class TImageEnView;
enum class TCompareMode;

// The compare and step-zoom commands of the main window.
class TViewCommands : public QObject {
  Q_OBJECT
 public:
  explicit TViewCommands(TForm1& form);

  // Adds the commands to the View and Zoom menus.
  void AttachMenus(QMenu* viewMenu, QMenu* zoomMenu);

  QAction* Compare1 = nullptr;     // "&Compare with original", Ctrl+K
  QAction* Difference1 = nullptr;  // "Show &difference", Ctrl+D
  QAction* Zoomin1 = nullptr;      // "Zoom &in", Ctrl++
  QAction* Zoomout1 = nullptr;     // "Zoom &out", Ctrl+-

  // What every result view shows now.
  TCompareMode Mode() const;
  // Gives every result view the loaded picture to compare with and the mode;
  // run after each new result (its picture, or the original's, changed).
  void ApplyToViews();
  // One zoom step in the view under the pointer, or the active one.
  void ZoomStep(int steps);

 private:
  TForm1& form_;
};

}  // namespace plumvex::gui
