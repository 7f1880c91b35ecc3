// The picture view: views of equal size must show a picture at the same
// place, so that details can be compared between them, and the view paints
// the bitmap's bottom-up rows upright at every zoom.
#include <QCoreApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>

#include "gui/platform/image_view.h"

namespace plumvex::gui {
namespace {

using TPicture = std::shared_ptr<const TBitmap>;

TPicture Picture(int width, int height) {
  TBitmap b(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixelColor(x, y, RGB(0, 128, 128));
  return std::make_shared<const TBitmap>(std::move(b));
}

// A shown view of `width` x `height` pixels with `picture` at 100 %.
struct TShownView {
  TShownView(int width, int height, const TPicture& picture) {
    view.resize(width, height);
    view.SetPicture(picture);
    view.show();
    QCoreApplication::processEvents();  // the scroll bars are laid out on shown views
  }
  TImageEnView view;
};

// Guards against the stacked layout's offset: the shorter view shows a vertical
// scroll bar, and centring on the narrower viewport moved its picture half a
// scroll bar to the left of the same picture in the taller view.
TEST(ImageViewPlacement, ViewsOfEqualWidthLineUpWithOrWithoutAScrollBar) {
  const TPicture picture = Picture(200, 150);
  TShownView short_(300, 100, picture);
  TShownView tall(300, 300, picture);
  ASSERT_TRUE(short_.view.verticalScrollBar()->isVisible());
  ASSERT_FALSE(tall.view.verticalScrollBar()->isVisible());
  EXPECT_EQ(short_.view.PictureOrigin().x(), tall.view.PictureOrigin().x());
  EXPECT_EQ(short_.view.PictureOrigin().y(), 0);  // scrolled, not centred, vertically
  EXPECT_EQ(tall.view.PictureOrigin().y(), 75);

  // Scrolled the same way, they keep lining up.
  short_.view.SetViewXY(0, 30);
  EXPECT_EQ(short_.view.PictureOrigin().y(), -30);
}

// Guards against centring on the whole view pushing a picture that fits beside
// the scroll bar partly under it.
TEST(ImageViewPlacement, APictureThatFitsBesideTheScrollBarStaysWhole) {
  TShownView probe(300, 100, Picture(10, 400));
  const int port = probe.view.viewport()->width();
  ASSERT_LT(port, 300);
  TShownView view(300, 100, Picture(port - 2, 400));
  const double left = view.view.PictureOrigin().x();
  EXPECT_GE(left, 0);
  EXPECT_LE(left + port - 2, view.view.viewport()->width());
}

// Guards against ranges measured for the viewport before a scroll bar took its
// room: a picture slightly narrower than the view but taller than it gets a
// vertical bar, and the columns under that bar must still be reachable.
TEST(ImageViewPlacement, EveryColumnCanBeReachedWhenTheOtherScrollBarTakesRoom) {
  TShownView shown(300, 100, nullptr);
  TImageEnView& view = shown.view;
  view.SetPicture(Picture(295, 400));  // a picture opened into a view on screen
  QCoreApplication::processEvents();
  ASSERT_TRUE(view.verticalScrollBar()->isVisible());
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 295 - view.viewport()->width());
  EXPECT_EQ(view.verticalScrollBar()->maximum(), 400 - view.viewport()->height());
  EXPECT_EQ(view.horizontalScrollBar()->pageStep(), view.viewport()->width());
}

// A picture of three bands, red on top, green in the middle, blue at the
// bottom, in `bits` bits per pixel (a palette picture indexes the bands).
TPicture Bands(int bits) {
  TBitmap b(8, 6, bits);
  const TColor colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  if (bits < 24) b.Palette() = {colours[0], colours[1], colours[2], kBlack};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      if (bits == 24) b.SetPixelColor(x, y, colours[y / 2]);
      else b.SetPixelIndex(x, y, bits == 1 ? y / 3 : y / 2);
    }
  return std::make_shared<const TBitmap>(std::move(b));
}

struct TUprightCase {
  int Bits;
  double Zoom;
};

class ImageViewPainting : public ::testing::TestWithParam<TUprightCase> {};

// Guards the view's turning of the stored rows: the top band must be painted
// at the top, whether the picture is drawn at its own size, enlarged or
// reduced, and whatever its depth.
TEST_P(ImageViewPainting, PaintsTheTopRowAtTheTop) {
  const TUprightCase c = GetParam();
  TImageEnView view;
  view.resize(200, 200);
  view.SetBackground(Qt::white);
  view.SetPicture(Bands(c.Bits));
  view.SetZoom(c.Zoom);
  view.show();
  QCoreApplication::processEvents();
  const QImage shot = view.viewport()->grab().toImage();
  const QPointF origin = view.PictureOrigin();
  const double scale = c.Zoom / 100;
  // A pixel in the middle of the top and of the bottom picture row.
  const QPoint top(int(origin.x() + 4 * scale), int(origin.y() + 0.5 * scale));
  const QPoint bottom(int(origin.x() + 4 * scale), int(origin.y() + 5.5 * scale));
  const QRgb expectTop = qRgb(255, 0, 0);
  const QRgb expectBottom = c.Bits == 1 ? qRgb(0, 255, 0) : qRgb(0, 0, 255);
  EXPECT_EQ(shot.pixel(top), expectTop);
  EXPECT_EQ(shot.pixel(bottom), expectBottom);
  // What "Copy" takes is upright too.
  EXPECT_EQ(view.Picture().pixel(4, 0), expectTop);
  EXPECT_EQ(view.Picture().pixel(4, 5), expectBottom);
}

INSTANTIATE_TEST_SUITE_P(DepthsAndZooms, ImageViewPainting,
                         ::testing::Values(TUprightCase{24, 100}, TUprightCase{24, 1000},
                                           TUprightCase{8, 100}, TUprightCase{8, 700},
                                           TUprightCase{4, 300}, TUprightCase{1, 100},
                                           TUprightCase{1, 500}),
                         [](const auto& info) {
                           return std::to_string(info.param.Bits) + "bit_zoom" +
                                  std::to_string(int(info.param.Zoom));
                         });

}  // namespace
}  // namespace plumvex::gui

namespace plumvex::gui {
namespace {

// A picture whose left half is fully transparent and whose right half is
// opaque red, with the top row half transparent blue: transparency is seen
// over the checkerboard, opaque pixels as they are, and the alpha plane is
// painted upright like the rows.
TPicture HalfTransparent() {
  TBitmap b(32, 16, 24);
  b.AddAlphaPlane();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      std::uint8_t* k = b.AlphaRow(y) + 4 * x;
      const bool clear = x < 16;
      k[0] = y == 0 ? 255 : 0, k[1] = 0, k[2] = y == 0 ? 0 : 255, k[3] = clear ? 0 : (y == 0 ? 128 : 255);
      b.SetPixelColor(x, y, clear ? kWhite : RGB(255, 0, 0));  // what a reader composites (rough)
    }
  return std::make_shared<const TBitmap>(std::move(b));
}

// Guards the checkerboard: both of its greys show through the transparent
// half (where the composited rows are plain white), the opaque half is red,
// and the half-transparent top row is blue over grey, not the composite.
TEST(ImageViewTransparency, TransparentPixelsShowACheckerboard) {
  TImageEnView view;
  view.resize(200, 200);
  view.SetBackground(Qt::black);
  view.SetPicture(HalfTransparent());
  view.show();
  QCoreApplication::processEvents();
  const QImage shot = view.viewport()->grab().toImage();
  const QPoint origin = view.PictureOrigin().toPoint();
  bool light = false, dark = false;
  for (int y = 1; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const QRgb p = shot.pixel(origin + QPoint(x, y));
      light |= p == qRgb(255, 255, 255);
      dark |= p == qRgb(204, 204, 204);
    }
  EXPECT_TRUE(light);
  EXPECT_TRUE(dark);
  EXPECT_EQ(shot.pixel(origin + QPoint(24, 8)), qRgb(255, 0, 0));
  const QRgb top = shot.pixel(origin + QPoint(24, 0));
  EXPECT_GT(qBlue(top), qRed(top) + 80);
}

}  // namespace
}  // namespace plumvex::gui
