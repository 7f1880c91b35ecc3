#pragma once
// TImageEnView: a scrolling picture view with a zoom in percent and a scroll
// position, signalling every change of either (the views of the main window).
#include <QAbstractScrollArea>
#include <QImage>
#include <memory>

#include "core/platform/bitmap.h"

class QMenu;

namespace plumvex::gui {

// A scrolling, zooming view of one picture; the picture is centred when it is
// smaller than the view and can be dragged with the left mouse button.
class TImageEnView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TImageEnView(QWidget* parent = nullptr);

  // Shows `picture` (null or empty blanks the view), painting straight from
  // its pixels, which the view shares until it is given another picture; so
  // the bitmap must not change meanwhile. Zoom stays; the scroll position is
  // kept within the new picture.
  void SetPicture(std::shared_ptr<const TBitmap> picture);
  void Blank() { SetPicture(nullptr); }
  bool HasPicture() const { return !picture_.isNull(); }
  QSize PictureSize() const { return picture_.size(); }
  // An upright copy of the picture shown (what "Copy" puts on the clipboard).
  QImage Picture() const;

  // Zoom in percent (100 = one picture pixel per screen pixel). A zoom of 0 or
  // less is refused; the view keeps the point in its centre where it was.
  double Zoom() const { return zoom_; }
  void SetZoom(double percent);

  // Scroll position: the zoomed picture's pixel shown at the view's top-left corner.
  int ViewX() const;
  int ViewY() const;
  void SetViewXY(int x, int y);

  // Where the picture's top-left corner is drawn, in viewport pixels. A picture
  // smaller than the view is centred on the whole view, scroll bars included,
  // so that two views of equal size line up whether or not one of them shows a
  // scroll bar; it is moved only as far as needed to stay clear of the bar.
  QPointF PictureOrigin() const;

  void SetBackground(const QColor& color);
  void SetPopupMenu(QMenu* menu) { popup_ = menu; }

 signals:
  // Any change of zoom or scroll position, by the user or the program.
  void ViewChange();
  void MouseMoved(Qt::MouseButtons buttons);
  void MouseReleased();
  void DoubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  double Scale() const;
  QSizeF ZoomedSize() const;
  void UpdateScrollBars();

  QImage picture_;  // the shown bitmap's rows, bottom row first (StoredRowsImage)
  double zoom_ = 100.0;
  QColor background_;
  QMenu* popup_ = nullptr;
  bool dragging_ = false;
  QPoint dragStart_;
  QPoint dragScrollStart_;
  int quiet_ = 0;  // scroll bar moves made by the view itself, announced once afterwards
};

}  // namespace plumvex::gui
