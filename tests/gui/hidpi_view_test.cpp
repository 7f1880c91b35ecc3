// On a screen of two device pixels per unit (QT_SCALE_FACTOR=2, its own ctest
// entry), 100 % must mean one picture pixel per device pixel: a view that
// ignored the ratio showed every picture twice as large as the zoom said and
// blurred the detail users compare. Skipped at a ratio of 1.
#include <QCoreApplication>
#include <QImage>
#include <QIcon>
#include <QPixmap>
#include <gtest/gtest.h>

#include <memory>

#include "gui/platform/image_view.h"
#include "gui/mainwindow/toolbar_icons.h"

namespace plumvex::gui {
namespace {

// A one-pixel checkerboard: any magnification shows as pairs of equal pixels.
std::shared_ptr<const TBitmap> Checkerboard(int width, int height) {
  TBitmap b(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.SetPixelColor(x, y, (x + y) % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0));
  return std::make_shared<const TBitmap>(std::move(b));
}

TEST(HiDpiView, HundredPercentIsOneDevicePixelPerPicturePixel) {
  TImageEnView view;
  view.resize(300, 200);
  view.show();
  QCoreApplication::processEvents();
  if (view.devicePixelRatioF() != 2.0) GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
  view.SetPicture(Checkerboard(400, 300));
  QCoreApplication::processEvents();
  // 400 device pixels are 200 units: the whole width fits the view's 300.
  EXPECT_EQ(view.PictureSize().width(), 400);
  const QImage shot = view.viewport()->grab().toImage();
  ASSERT_EQ(shot.devicePixelRatio(), 2.0);
  const QPoint origin = (view.PictureOrigin() * 2).toPoint();
  int alternations = 0;
  for (int x = 0; x < 40; ++x) {
    const QRgb here = shot.pixel(origin.x() + x + 10, origin.y() + 10);
    const QRgb next = shot.pixel(origin.x() + x + 11, origin.y() + 10);
    if (here != next) ++alternations;
  }
  EXPECT_EQ(alternations, 40);
}

// An icon drawn only at 24 x 24 is magnified, and blurred, on such a screen.
TEST(HiDpiView, ToolbarIconsAreDrawnForTwoAndThreeDevicePixelsPerUnit) {
  const QList<QSize> sizes = ToolIcon(TToolGlyph::Open).availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(48, 48)));
  EXPECT_TRUE(sizes.contains(QSize(72, 72)));
}

}  // namespace
}  // namespace plumvex::gui
