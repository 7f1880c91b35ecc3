#include "gui/platform/image_view.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QBrush>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>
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
  transparent_ = AlphaPlaneImage(picture);
  picture_ = StoredRowsImage(std::move(picture));
  difference_ = QImage();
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
  // Keep the picture point at the centre of the view where it is.
  const QSize port = viewport()->size();
  SetZoomAbout(percent, QPointF(port.width() / 2.0, port.height() / 2.0));
}

void TImageEnView::SetZoomAbout(double percent, QPointF at) {
  if (!(percent > 0)) return;
  percent = std::clamp(percent, kMinZoom, kMaxZoom);
  if (percent == zoom_) return;  // no change, no signal: handlers re-apply zooms
  const double cx = (ViewX() + at.x()) / zoom_;
  const double cy = (ViewY() + at.y()) / zoom_;
  zoom_ = percent;
  ++quiet_;
  UpdateScrollBars();
  horizontalScrollBar()->setValue(int(std::lround(cx * zoom_ - at.x())));
  verticalScrollBar()->setValue(int(std::lround(cy * zoom_ - at.y())));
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

namespace {

// One tile of the checkerboard behind transparent pixels: 8-pixel squares of
// light and lighter grey, as image editors show transparency.
const QPixmap& Checkerboard() {
  static const QPixmap tile = [] {
    constexpr int kSquare = 8;
    QPixmap pixmap(2 * kSquare, 2 * kSquare);
    pixmap.fill(QColor(255, 255, 255));
    QPainter p(&pixmap);
    const QColor grey(204, 204, 204);
    p.fillRect(0, 0, kSquare, kSquare, grey);
    p.fillRect(kSquare, kSquare, kSquare, kSquare, grey);
    return pixmap;
  }();
  return tile;
}

}  // namespace

void TImageEnView::DrawStored(QPainter& p, const QImage& image, const QRect& area) const {
  const QSizeF zoomed = ZoomedSize();
  const QPointF origin = PictureOrigin();
  const double left = origin.x();
  const double top = origin.y();
  // Draw only the picture pixels that reach the exposed area, so that a high
  // zoom of a big picture never scales more than the screen shows.
  const double scale = Scale();
  const QRectF exposed = QRectF(area).intersected(QRectF(left, top, zoomed.width(), zoomed.height()));
  if (exposed.isEmpty()) return;
  const int sx0 = std::max(0, int(std::floor((exposed.left() - left) / scale)));
  const int sy0 = std::max(0, int(std::floor((exposed.top() - top) / scale)));
  const int sx1 = std::min(image.width(), int(std::ceil((exposed.right() - left) / scale)) + 1);
  const int sy1 = std::min(image.height(), int(std::ceil((exposed.bottom() - top) / scale)) + 1);
  if (sx1 <= sx0 || sy1 <= sy0) return;
  const QRectF target(left + sx0 * scale, top + sy0 * scale, (sx1 - sx0) * scale, (sy1 - sy0) * scale);
  p.save();
  p.setClipRect(exposed);
  p.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 100.0);
  if (&image == &picture_ && !transparent_.isNull()) {
    // Squares of a fixed screen size, anchored at the picture's corner, so
    // that they scroll with it and stay the same at every zoom.
    QBrush checks(Checkerboard());
    checks.setTransform(QTransform::fromTranslate(left, top));
    p.fillRect(target, checks);
    p.drawImage(target, transparent_, QRect(sx0, sy0, sx1 - sx0, sy1 - sy0));
    p.restore();
    return;
  }
  // The stored rows run bottom to top: the rows sy0..sy1 of the picture are
  // the image's rows h-sy1..h-sy0, drawn mirrored about the target's middle.
  const QRect source(sx0, image.height() - sy1, sx1 - sx0, sy1 - sy0);
  p.setTransform(QTransform(1, 0, 0, -1, 0, target.top() + target.bottom()));
  p.drawImage(target, image, source);
  p.restore();
}

void TImageEnView::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  p.fillRect(event->rect(), background_);
  if (picture_.isNull()) return;
  const bool comparing = !compare_.isNull() && compare_.size() == picture_.size();
  if (comparing && compareMode_ == TCompareMode::Difference) {
    if (difference_.isNull()) difference_ = DifferenceImage(picture_, compare_);
    DrawStored(p, difference_, event->rect());
    return;
  }
  if (comparing && compareMode_ == TCompareMode::Split) {
    // The original left of the divider, the result right of it: one zoom and
    // one scroll position, so every detail meets its counterpart at the line.
    const int x = DividerX();
    const QRect left = event->rect().intersected(QRect(0, 0, x, viewport()->height()));
    const QRect right = event->rect().intersected(QRect(x, 0, viewport()->width() - x, viewport()->height()));
    if (!left.isEmpty()) DrawStored(p, compare_, left);
    if (!right.isEmpty()) DrawStored(p, picture_, right);
    DrawDivider(p);
    return;
  }
  DrawStored(p, picture_, event->rect());
}

void TImageEnView::DrawDivider(QPainter& p) const {
  const int x = DividerX();
  const int h = viewport()->height();
  p.fillRect(QRect(x - 2, 0, 4, h), QColor(0, 0, 0, 110));
  p.fillRect(QRect(x - 1, 0, 2, h), Qt::white);
  // A grip in the middle says the line can be dragged.
  const QRect grip(x - 6, h / 2 - 16, 12, 32);
  p.setPen(QColor(60, 60, 60));
  p.setBrush(Qt::white);
  p.drawRoundedRect(grip, 4, 4);
  for (int dy : {-6, 0, 6}) p.drawLine(grip.center().x() - 3, h / 2 + dy, grip.center().x() + 3, h / 2 + dy);
}

int TImageEnView::DividerX() const { return int(std::lround(divider_ * viewport()->width())); }

bool TImageEnView::NearDivider(const QPoint& at) const {
  return compareMode_ == TCompareMode::Split && !compare_.isNull() && std::abs(at.x() - DividerX()) <= 6;
}

void TImageEnView::SetComparison(const QImage& storedRows) {
  compare_ = storedRows;
  difference_ = QImage();
  viewport()->update();
}

void TImageEnView::SetCompareMode(TCompareMode mode) {
  compareMode_ = mode;
  if (mode != TCompareMode::Split) viewport()->setCursor(Qt::ArrowCursor);
  viewport()->update();
}

void TImageEnView::SetDivider(double share) {
  divider_ = std::clamp(share, 0.0, 1.0);
  viewport()->update();
}

QImage TImageEnView::DifferenceImage(const QImage& a, const QImage& b) {
  if (a.isNull() || a.size() != b.size()) return {};
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  QImage out(x.size(), QImage::Format_RGB32);
  auto gained = [](int p, int q) { return std::min(255, std::abs(p - q) * kDifferenceGain); };
  for (int row = 0; row < x.height(); ++row) {
    const auto* px = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* py = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    auto* po = reinterpret_cast<QRgb*>(out.scanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      po[col] = qRgb(gained(qRed(px[col]), qRed(py[col])), gained(qGreen(px[col]), qGreen(py[col])),
                     gained(qBlue(px[col]), qBlue(py[col])));
    }
  }
  return out;
}

void TImageEnView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && NearDivider(event->position().toPoint())) {
    draggingDivider_ = true;
    return;
  }
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    dragStart_ = event->position().toPoint();
    dragScrollStart_ = QPoint(ViewX(), ViewY());
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void TImageEnView::mouseMoveEvent(QMouseEvent* event) {
  if (draggingDivider_) {
    SetDivider(event->position().x() / std::max(1, viewport()->width()));
    return;
  }
  if (compareMode_ == TCompareMode::Split)
    viewport()->setCursor(NearDivider(event->position().toPoint()) ? Qt::SplitHCursor : Qt::ArrowCursor);
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    const QPoint delta = event->position().toPoint() - dragStart_;
    horizontalScrollBar()->setValue(dragScrollStart_.x() - delta.x());
    verticalScrollBar()->setValue(dragScrollStart_.y() - delta.y());
  }
  emit MouseMoved(event->buttons());
}

void TImageEnView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = false;
    draggingDivider_ = false;
  }
  emit MouseReleased();
}

void TImageEnView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  // 120 eighths of a degree make one notch; a fine-grained wheel or touch
  // pad adds up to whole notches.
  wheelAngle_ += event->angleDelta().y();
  const int steps = wheelAngle_ / 120;
  wheelAngle_ -= steps * 120;
  if (steps != 0) emit WheelZoom(steps, event->position());
  event->accept();
}

void TImageEnView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit DoubleClicked();
}

void TImageEnView::contextMenuEvent(QContextMenuEvent* event) {
  if (popup_) popup_->popup(event->globalPos());
}

}  // namespace plumvex::gui
