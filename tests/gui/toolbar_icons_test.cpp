// The toolbar glyphs that carry a direction.
#include <gtest/gtest.h>

#include <QImage>

#include "gui/mainwindow/toolbar_icons.h"

namespace plumvex::gui {
namespace {

// Ink (opaque pixels) of the glyph's normal version inside `area`.
int InkIn(TToolGlyph glyph, const QRect& area) {
  const QImage image = ToolIcon(glyph).pixmap(24, 24).toImage();
  int ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ink += qAlpha(image.pixel(x, y)) > 128;
  return ink;
}

// Guards against swapped rotation glyphs: "Rotate left" turns counter-
// clockwise, so its arrow head (the filled triangle at the top of the open
// circle) is at the upper left; "Rotate right" has it at the upper right.
TEST(ToolbarIcons, RotateLeftTurnsCounterClockwiseAndRotateRightClockwise) {
  const QRect upperLeft(2, 1, 9, 8);
  const QRect upperRight(13, 1, 9, 8);
  EXPECT_GT(InkIn(TToolGlyph::RotateLeft, upperLeft), 2 * InkIn(TToolGlyph::RotateLeft, upperRight));
  EXPECT_GT(InkIn(TToolGlyph::RotateRight, upperRight), 2 * InkIn(TToolGlyph::RotateRight, upperLeft));
}

}  // namespace
}  // namespace plumvex::gui
