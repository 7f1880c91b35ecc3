// The picture view's placement of a picture: views of equal size must show it
// at the same place, so that details can be compared between them.
#include <QCoreApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "gui/platform/image_view.h"

namespace plumvex::gui {
namespace {

QImage Picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  return image;
}

// A shown view of `width` x `height` pixels with `picture` at 100 %.
struct TShownView {
  TShownView(int width, int height, const QImage& picture) {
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
  const QImage picture = Picture(200, 150);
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
  TShownView shown(300, 100, QImage());
  TImageEnView& view = shown.view;
  view.SetPicture(Picture(295, 400));  // a picture opened into a view on screen
  QCoreApplication::processEvents();
  ASSERT_TRUE(view.verticalScrollBar()->isVisible());
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 295 - view.viewport()->width());
  EXPECT_EQ(view.verticalScrollBar()->maximum(), 400 - view.viewport()->height());
  EXPECT_EQ(view.horizontalScrollBar()->pageStep(), view.viewport()->width());
}

}  // namespace
}  // namespace plumvex::gui
