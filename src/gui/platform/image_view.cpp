#include "gui/platform/image_view.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

#include "gui/platform/bitmap_image.h"

namespace plumvex::gui {
namespace {
// Zoom bounds of the view itself; the main window caps the zoom at 1000 %.
constexpr double kMinZoom = 0.01;
constexpr double kMaxZoom = 100000.0;

// Whole screen pixels a zoomed extent needs. A fit computed in single precision
// can overshoot by a millionth of a pixel (1000 px at 20.2000007 %), which must
// not add a pixel, and with it a scroll bar, to a picture that fits.
int ExtentInPixels(double zoomed) { return int(std::ceil(zoomed - 1.0 / 1024)); }
}  // namespace

TImageEnView::TImageEnView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  background_ = palette().color(QPalette::Button);
  viewport()->setCursor(Qt::ArrowCursor);
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void TImageEnView::SetPicture(std::shared_ptr<const TBitmap> picture) {
  picture_ = StoredRowsImage(std::move(picture));
  ++quiet_;
  UpdateScrollBars();
  --quiet_;
  viewport()->update();
}

QImage TImageEnView::Picture() const { return picture_.mirrored(false, true); }

// Widget units per picture pixel. 100 % means one picture pixel per device
// pixel, so on a screen of two device pixels per unit the picture takes half
// as many units.
double TImageEnView::Scale() const { return zoom_ / 100.0 / devicePixelRatioF(); }

QSizeF TImageEnView::ZoomedSize() const {
  if (picture_.isNull()) return {0, 0};
  return {picture_.width() * Scale(), picture_.height() * Scale()};
}

void TImageEnView::UpdateScrollBars() {
  const QSizeF zoomed = ZoomedSize();
  const QSize port = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, ExtentInPixels(zoomed.width()) - port.width()));
  verticalScrollBar()->setRange(0, std::max(0, ExtentInPixels(zoomed.height()) - port.height()));
  horizontalScrollBar()->setPageStep(std::max(1, port.width()));
  verticalScrollBar()->setPageStep(std::max(1, port.height()));
  horizontalScrollBar()->setSingleStep(16);
  verticalScrollBar()->setSingleStep(16);
}

void TImageEnView::SetZoom(double percent) {
  if (!(percent > 0)) return;
  percent = std::clamp(percent, kMinZoom, kMaxZoom);
  if (percent == zoom_) return;  // no change, no signal: handlers re-apply zooms
  // Keep the picture point at the centre of the view where it is.
  const QSize port = viewport()->size();
  const double cx = (ViewX() + port.width() / 2.0) / zoom_;
  const double cy = (ViewY() + port.height() / 2.0) / zoom_;
  zoom_ = percent;
  ++quiet_;
  UpdateScrollBars();
  horizontalScrollBar()->setValue(int(std::lround(cx * zoom_ - port.width() / 2.0)));
  verticalScrollBar()->setValue(int(std::lround(cy * zoom_ - port.height() / 2.0)));
  --quiet_;
  viewport()->update();
  emit ViewChange();
}

int TImageEnView::ViewX() const { return horizontalScrollBar()->value(); }
int TImageEnView::ViewY() const { return verticalScrollBar()->value(); }

void TImageEnView::SetViewXY(int x, int y) {
  const QPoint before(ViewX(), ViewY());
  ++quiet_;
  horizontalScrollBar()->setValue(x);
  verticalScrollBar()->setValue(y);
  --quiet_;
  if (QPoint(ViewX(), ViewY()) == before) return;
  viewport()->update();
  emit ViewChange();
}

namespace {
// One axis of PictureOrigin: centred on the whole view when the picture fits
// the viewport, else placed by the scroll position.
double OriginAlong(double picture, int port, int whole, int scroll) {
  if (picture >= port) return -scroll;
  return std::min((whole - picture) / 2.0, port - picture);
}
}  // namespace

QPointF TImageEnView::PictureOrigin() const {
  const QSizeF zoomed = ZoomedSize();
  const QSize port = viewport()->size();
  const QSize whole = maximumViewportSize();
  return {OriginAlong(zoomed.width(), port.width(), whole.width(), ViewX()),
          OriginAlong(zoomed.height(), port.height(), whole.height(), ViewY())};
}

void TImageEnView::SetBackground(const QColor& color) {
  background_ = color;
  viewport()->update();
}

void TImageEnView::scrollContentsBy(int, int) {
  viewport()->update();
  if (quiet_ == 0) emit ViewChange();
}

// The scroll area passes the viewport's resizes here too, so the ranges follow
// a scroll bar appearing or going as well as the view's own size.
void TImageEnView::resizeEvent(QResizeEvent* event) {
  ++quiet_;
  UpdateScrollBars();
  --quiet_;
  QAbstractScrollArea::resizeEvent(event);
}

void TImageEnView::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  p.fillRect(event->rect(), background_);
  if (picture_.isNull()) return;
  const QSizeF zoomed = ZoomedSize();
  const QPointF origin = PictureOrigin();
  const double left = origin.x();
  const double top = origin.y();
  // Draw only the picture pixels that reach the exposed area, so that a high
  // zoom of a big picture never scales more than the screen shows.
  const double scale = Scale();
  const QRectF exposed = QRectF(event->rect()).intersected(QRectF(left, top, zoomed.width(), zoomed.height()));
  if (exposed.isEmpty()) return;
  const int sx0 = std::max(0, int(std::floor((exposed.left() - left) / scale)));
  const int sy0 = std::max(0, int(std::floor((exposed.top() - top) / scale)));
  const int sx1 = std::min(picture_.width(), int(std::ceil((exposed.right() - left) / scale)) + 1);
  const int sy1 = std::min(picture_.height(), int(std::ceil((exposed.bottom() - top) / scale)) + 1);
  const QRectF target(left + sx0 * scale, top + sy0 * scale, (sx1 - sx0) * scale, (sy1 - sy0) * scale);
  p.setClipRect(exposed);
  p.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 100.0);
  // The stored rows run bottom to top: the rows sy0..sy1 of the picture are
  // the image's rows h-sy1..h-sy0, drawn mirrored about the target's middle.
  const QRect source(sx0, picture_.height() - sy1, sx1 - sx0, sy1 - sy0);
  p.setTransform(QTransform(1, 0, 0, -1, 0, target.top() + target.bottom()));
  p.drawImage(target, picture_, source);
}

void TImageEnView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    dragStart_ = event->position().toPoint();
    dragScrollStart_ = QPoint(ViewX(), ViewY());
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void TImageEnView::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    const QPoint delta = event->position().toPoint() - dragStart_;
    horizontalScrollBar()->setValue(dragScrollStart_.x() - delta.x());
    verticalScrollBar()->setValue(dragScrollStart_.y() - delta.y());
  }
  emit MouseMoved(event->buttons());
}

void TImageEnView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  emit MouseReleased();
}

void TImageEnView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit DoubleClicked();
}

void TImageEnView::contextMenuEvent(QContextMenuEvent* event) {
  if (popup_) popup_->popup(event->globalPos());
}

}  // namespace plumvex::gui
