#include "gui/mainwindow/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>
#include <algorithm>

namespace plumvex::gui {
namespace {

void DrawFolder(QPainter& p, const QColor& c) {
  QPainterPath path;
  path.moveTo(2, 7); path.lineTo(9, 7); path.lineTo(11, 9); path.lineTo(21, 9);
  path.lineTo(21, 20); path.lineTo(2, 20); path.closeSubpath();
  p.setBrush(c);
  p.drawPath(path);
}

void DrawDisk(QPainter& p, const QColor& c, const QString& label) {
  p.setBrush(c);
  p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7, 3, 10, 6));
  QFont f = p.font();
  f.setPixelSize(7);
  f.setBold(true);
  p.setFont(f);
  // A name of four letters is drawn narrower, squeezed about the disk's
  // middle, so that it stays inside the disk's 18 pixels.
  const qreal squeeze = std::min<qreal>(1.0, 17.0 / p.fontMetrics().horizontalAdvance(label));
  p.save();
  p.translate(12, 0);
  p.scale(squeeze, 1);
  p.translate(-12, 0);
  p.drawText(QRectF(12 - 9 / squeeze, 11, 18 / squeeze, 10), Qt::AlignCenter, label);
  p.restore();
}

void DrawPage(QPainter& p, qreal x, qreal y, const QColor& c) {
  p.setBrush(c);
  p.drawRect(QRectF(x, y, 11, 14));
  p.drawLine(QPointF(x + 3, y + 4), QPointF(x + 8, y + 4));
  p.drawLine(QPointF(x + 3, y + 7), QPointF(x + 8, y + 7));
}

void DrawArrow(QPainter& p, bool left, qreal y) {
  QPainterPath path;
  if (left) {
    path.moveTo(3, y); path.lineTo(8, y - 4); path.lineTo(8, y + 4);
  } else {
    path.moveTo(21, y); path.lineTo(16, y - 4); path.lineTo(16, y + 4);
  }
  path.closeSubpath();
  p.setBrush(p.pen().color());
  p.drawPath(path);
}

// A three-quarter circle open at the top with an arrow head at one end of the
// gap. Clockwise: the arc comes round from the lower right through the bottom,
// the left and the top, and the head sits at the upper right; counter-
// clockwise mirrors it, the head at the upper left.
void DrawTurn(QPainter& p, bool clockwise) {
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(5, 5, 14, 14), clockwise ? 30 * 16 : 150 * 16, clockwise ? 270 * 16 : -270 * 16);
  QPainterPath head;
  if (clockwise) {
    head.moveTo(17, 2); head.lineTo(20, 9); head.lineTo(13, 8);
  } else {
    head.moveTo(7, 2); head.lineTo(4, 9); head.lineTo(11, 8);
  }
  head.closeSubpath();
  p.setBrush(p.pen().color());
  p.drawPath(head);
}

// The ink of the glyphs' lines: dark on a light theme; under a dark theme
// the theme's text colour, since dark ink on a dark toolbar cannot be seen.
QColor Ink(bool hot) {
  const QPalette theme = QGuiApplication::palette();
  const bool dark = theme.color(QPalette::Window).lightness() < 128;
  return dark ? (hot ? QColor(130, 180, 255) : theme.color(QPalette::WindowText))
              : (hot ? QColor(0, 0, 160) : QColor(40, 40, 40));
}

// A transparent pixmap of the 24-unit grid at `ratio` device pixels per
// unit, so that a HiDPI screen gets a sharp icon instead of a magnified one.
QPixmap BlankGlyph(int ratio) {
  QPixmap pixmap(24 * ratio, 24 * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

QPixmap Draw(TToolGlyph glyph, bool hot, int ratio) {
  QPixmap pixmap = BlankGlyph(ratio);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = Ink(hot);
  p.setPen(QPen(ink, 1.3));
  const QColor fill = hot ? QColor(255, 220, 110) : QColor(210, 190, 140);
  switch (glyph) {
    case TToolGlyph::Open: DrawFolder(p, fill); break;
    case TToolGlyph::Undo: {
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(6, 6, 14, 12), 90 * 16, -200 * 16);
      DrawArrow(p, true, 7);
      break;
    }
    case TToolGlyph::Copy: DrawPage(p, 3, 3, Qt::white); DrawPage(p, 10, 7, fill); break;
    case TToolGlyph::Paste: {
      p.setBrush(fill);
      p.drawRect(QRectF(3, 4, 13, 17));
      DrawPage(p, 10, 8, Qt::white);
      break;
    }
    case TToolGlyph::MirrorHorizontal:
      p.drawLine(QPointF(12, 2), QPointF(12, 22));
      DrawArrow(p, true, 12); DrawArrow(p, false, 12);
      p.drawLine(QPointF(6, 12), QPointF(18, 12));
      break;
    case TToolGlyph::MirrorVertical:
      p.save();
      p.translate(24, 0);
      p.rotate(90);
      p.drawLine(QPointF(12, 2), QPointF(12, 22));
      DrawArrow(p, true, 12); DrawArrow(p, false, 12);
      p.drawLine(QPointF(6, 12), QPointF(18, 12));
      p.restore();
      break;
    case TToolGlyph::RotateLeft: DrawTurn(p, /*clockwise=*/false); break;
    case TToolGlyph::RotateRight: DrawTurn(p, /*clockwise=*/true); break;
    case TToolGlyph::ChangeSize:
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(3, 9, 12, 12));
      p.setPen(QPen(ink, 1.3, Qt::DashLine));
      p.drawRect(QRectF(3, 3, 18, 18));
      break;
  }
  return pixmap;
}

QPixmap DrawSave(QRgb colour, bool hot, const QString& label, int ratio) {
  QPixmap pixmap = BlankGlyph(ratio);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Ink(hot), 1.3));
  DrawDisk(p, QColor::fromRgb(colour), label);
  return pixmap;
}

}  // namespace

QIcon SaveIcon(QRgb colour, QRgb hotColour, const QString& label) {
  QIcon icon;
  for (int ratio = 1; ratio <= 3; ++ratio) {
    icon.addPixmap(DrawSave(colour, false, label, ratio), QIcon::Normal);
    icon.addPixmap(DrawSave(hotColour, true, label, ratio), QIcon::Active);
  }
  return icon;
}

QIcon ToolIcon(TToolGlyph glyph) {
  QIcon icon;
  for (int ratio = 1; ratio <= 3; ++ratio) {
    icon.addPixmap(Draw(glyph, false, ratio), QIcon::Normal);
    icon.addPixmap(Draw(glyph, true, ratio), QIcon::Active);
  }
  return icon;
}

}  // namespace plumvex::gui
