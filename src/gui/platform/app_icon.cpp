/*
 * Draws the program icon with QPainter and gathers several sizes of it into one QIcon. IconPixmap
 * draws the design fresh at each requested size on a 128-unit grid, so small sizes are never
 * shrunk from a large bitmap.
 */
#include "gui/platform/app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace plumvex::gui {
namespace {

// One size of the icon, drawn on the 128-unit grid of plumvex.svg.
QPixmap IconPixmap(int size) {
  QPixmap pixmap(size, size);
  // The transparent fill keeps the corners outside the rounded square see-through.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // At size 16 the scale is 0.125, so the 120-unit square becomes 15 pixels wide.
  p.scale(size / 128.0, size / 128.0);
  QLinearGradient plum(0, 4, 0, 124);
  plum.setColorAt(0, QColor(0x8e, 0x4f, 0xa8));
  plum.setColorAt(1, QColor(0x5b, 0x24, 0x71));
  p.setPen(Qt::NoPen);
  p.setBrush(plum);
  p.drawRoundedRect(QRectF(4, 4, 120, 120), 22, 22);
  // The picture, pressed between two jaws.
  QLinearGradient sky(0, 30, 0, 98);
  sky.setColorAt(0, QColor(0x9f, 0xd3, 0xf5));
  sky.setColorAt(1, QColor(0xe8, 0xf5, 0xfd));
  p.setBrush(sky);
  p.setPen(QPen(Qt::white, 3));
  p.drawRoundedRect(QRectF(30, 30, 68, 68), 4, 4);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xf7, 0xc9, 0x48));
  p.drawEllipse(QPointF(80, 48), 8, 8);
  QPainterPath hills;
  hills.moveTo(32, 96);
  hills.lineTo(54, 62);
  hills.lineTo(68, 80);
  hills.lineTo(78, 70);
  hills.lineTo(96, 96);
  hills.closeSubpath();
  p.setBrush(QColor(0x3f, 0x8f, 0x4a));
  p.drawPath(hills);
  p.setBrush(Qt::white);
  // The two white triangles mirror each other about x = 64 and point inward at the picture.
  p.drawPolygon(QPolygonF({QPointF(14, 64), QPointF(26, 54), QPointF(26, 74)}));
  p.drawPolygon(QPolygonF({QPointF(114, 64), QPointF(102, 54), QPointF(102, 74)}));
  return pixmap;
}

}  // namespace

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(IconPixmap(size));
  return icon;
}

}  // namespace plumvex::gui
