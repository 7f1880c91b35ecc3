#pragma once
// TImageEnView: a scrolling picture view with a zoom in percent and a scroll
// position, signalling every change of either (the views of the main window).
#include <QAbstractScrollArea>
#include <QImage>
#include <memory>

#include "core/platform/bitmap.h"

class QMenu;

namespace plumvex::gui {

// What a result view shows beside its own picture: nothing, the original
// left of a draggable divider and the result right of it, or the amplified
// difference of the two.
enum class TCompareMode { Off, Split, Difference };

// A scrolling, zooming view of one picture; the picture is centred when it is
// smaller than the view and can be dragged with the left mouse button.
class TImageEnView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TImageEnView(QWidget* parent = nullptr);

  // Shows `picture` (null or empty blanks the view), painting straight from
  // its pixels, which the view shares until it is given another picture; so
  // the bitmap must not change meanwhile. A picture with an alpha plane shows
  // its transparent parts over a grey checkerboard. Zoom stays; the scroll position is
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
  // The same, keeping the picture point under `at` (viewport pixels) where it is.
  void SetZoomAbout(double percent, QPointF at);

  // Scroll position: the zoomed picture's pixel shown at the view's top-left corner.
  int ViewX() const;
  int ViewY() const;
  void SetViewXY(int x, int y);

  // Where the picture's top-left corner is drawn, in viewport pixels. A picture
  // smaller than the view is centred on the whole view, scroll bars included,
  // so that two views of equal size line up whether or not one of them shows a
  // scroll bar; it is moved only as far as needed to stay clear of the bar.
  QPointF PictureOrigin() const;

  // ---- Comparing with another picture (the original) ----
  // The picture to compare with, as another view holds it (StoredPicture of
  // the "Original" view, whose pixels are shared, not copied).
  void SetComparison(const QImage& storedRows);
  const QImage& StoredPicture() const { return picture_; }
  void SetCompareMode(TCompareMode mode);
  TCompareMode CompareMode() const { return compareMode_; }
  // Where the divider stands, as a share of the viewport's width (0..1).
  double Divider() const { return divider_; }
  void SetDivider(double share);
  // The divider's x in viewport pixels.
  int DividerX() const;
  // Each channel's absolute difference, times this, in the difference view.
  static constexpr int kDifferenceGain = 4;
  // The difference picture of two stored-row images of one size (a null
  // image when the sizes differ): |a - b| × kDifferenceGain per channel.
  static QImage DifferenceImage(const QImage& a, const QImage& b);

  void SetBackground(const QColor& color);
  void SetPopupMenu(QMenu* menu) { popup_ = menu; }

 signals:
  // Any change of zoom or scroll position, by the user or the program.
  void ViewChange();
  void MouseMoved(Qt::MouseButtons buttons);
  void MouseReleased();
  void DoubleClicked();
  // Ctrl+wheel: `steps` notches in (positive) or out, about `at` (viewport
  // pixels). The view does not zoom itself: the zoom belongs to the views' synchroniser.
  void WheelZoom(int steps, QPointF at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  double Scale() const;
  QSizeF ZoomedSize() const;
  // Draws the stored-row `image` where the picture lies, within `exposed`.
  void DrawStored(QPainter& p, const QImage& image, const QRect& exposed) const;
  void DrawDivider(QPainter& p) const;
  bool NearDivider(const QPoint& at) const;
  void UpdateScrollBars();

  QImage picture_;  // the shown bitmap's rows, bottom row first (StoredRowsImage)
  // Its alpha plane, top row first (AlphaPlaneImage), painted over a
  // checkerboard instead of picture_ when the bitmap has one.
  QImage transparent_;
  double zoom_ = 100.0;
  QColor background_;
  QMenu* popup_ = nullptr;
  bool dragging_ = false;
  QPoint dragStart_;
  QPoint dragScrollStart_;
  int quiet_ = 0;  // scroll bar moves made by the view itself, announced once afterwards
  QImage compare_;     // the picture compared with, stored rows like picture_
  QImage difference_;  // made from picture_ and compare_ when first needed
  TCompareMode compareMode_ = TCompareMode::Off;
  double divider_ = 0.5;
  bool draggingDivider_ = false;
  int wheelAngle_ = 0;  // Ctrl+wheel eighths of a degree not yet a whole notch
};

}  // namespace plumvex::gui
