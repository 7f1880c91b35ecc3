// The toolbar glyphs that carry a direction or a name.
#include <gtest/gtest.h>

#include <QImage>

#include "core/pipelines/output_formats.h"
#include "gui/mainwindow/toolbar_icons.h"
#include "gui/workspace/format_rows.h"

namespace plumvex::gui {
namespace {

// Ink (opaque pixels) of the icon's normal version inside `area`.
int InkIn(const QIcon& icon, const QRect& area) {
  const QImage image = icon.pixmap(24, 24).toImage();
  int ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ink += qAlpha(image.pixel(x, y)) > 128;
  return ink;
}

// Dark pixels (the outline and lettering, not a disk's colour) inside `area`.
int DarkIn(const QIcon& icon, const QRect& area) {
  const QImage image = icon.pixmap(24, 24).toImage();
  int dark = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      dark += qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 80;
  return dark;
}

// Guards against swapped rotation glyphs: "Rotate left" turns counter-
// clockwise, so its arrow head (the filled triangle at the top of the open
// circle) is at the upper left; "Rotate right" has it at the upper right.
TEST(ToolbarIcons, RotateLeftTurnsCounterClockwiseAndRotateRightClockwise) {
  const QRect upperLeft(2, 1, 9, 8);
  const QRect upperRight(13, 1, 9, 8);
  const QIcon left = ToolIcon(TToolGlyph::RotateLeft), right = ToolIcon(TToolGlyph::RotateRight);
  EXPECT_GT(InkIn(left, upperLeft), 2 * InkIn(left, upperRight));
  EXPECT_GT(InkIn(right, upperRight), 2 * InkIn(right, upperLeft));
}

// Guards against a format name wider than its disk: the four-letter names
// ("WEBP", "AVIF") spilled over both edges. Outside the disk's outline
// (columns 2..22) every save glyph is empty.
TEST(ToolbarIcons, SaveGlyphLabelsStayOnTheirDisk) {
  for (TOutputFormat format : kOutputFormats) {
    const TFormatRow& row = RowOf(format);
    const std::string name(FormatOf(format).Name);
    const QIcon glyph = SaveIcon(row.DiskColour, row.DiskHotColour, QString::fromStdString(name).toUpper());
    EXPECT_EQ(InkIn(glyph, QRect(0, 0, 2, 24)), 0) << name;
    EXPECT_EQ(InkIn(glyph, QRect(23, 0, 1, 24)), 0) << name;
    EXPECT_GT(DarkIn(glyph, QRect(5, 12, 14, 8)), 10) << name;  // the name is there
  }
}

}  // namespace
}  // namespace plumvex::gui
