/*
 * Keeps one program-wide cursor choice in gCurrent and applies it through Qt's override-cursor
 * stack. SetScreenCursor pops every stacked override, then pushes at most one, so crDefault leaves
 * none. The drag hand is painted on first request and reused.
 */
#include "gui/platform/screen_cursor.h"

#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace plumvex::gui {
namespace {

TScreenCursor gCurrent = TScreenCursor::crDefault;

// A closed hand gripping the picture, 32x32 with the hot spot in its palm.
QCursor MakeDragCursor() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath hand;
  hand.addRoundedRect(QRectF(8, 12, 16, 13), 4, 4);  // palm
  for (int i = 0; i < 4; ++i) hand.addRoundedRect(QRectF(9 + i * 4, 8, 4, 8), 2, 2);  // curled fingers
  hand.addRoundedRect(QRectF(5, 14, 6, 5), 2, 2);  // thumb
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(Qt::white);
  // simplified() merges the overlapping palm, finger and thumb shapes into one outline, so no
  // inner edges get stroked.
  p.drawPath(hand.simplified());
  p.end();
  return QCursor(pixmap, 16, 16);
}

}  // namespace

const QCursor& DragCursor() {
  static const QCursor cursor = MakeDragCursor();
  return cursor;
}

void SetScreenCursor(TScreenCursor kind) {
  // An unchanged kind returns at once, so repeated calls push no further overrides.
  if (kind == gCurrent) return;
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  gCurrent = kind;
  if (kind == TScreenCursor::crHourGlass) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (kind == TScreenCursor::crDrag) QApplication::setOverrideCursor(DragCursor());
}

TScreenCursor ScreenCursor() { return gCurrent; }

}  // namespace plumvex::gui
