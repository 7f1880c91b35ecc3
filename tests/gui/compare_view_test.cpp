// Comparing a result with the original in the result's own view (split with
// a draggable divider, or the amplified difference), and zooming by steps
// about the mouse pointer (Ctrl+wheel, Ctrl+plus/minus).
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/view_commands.h"
#include "gui/mainwindow/view_sync.h"
#include "gui/palettes/gif_palette.h"
#include "gui/platform/image_view.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::TCompareMode;
using gui::TImageEnView;

class CompareView : public ::testing::Test {
 protected:
  CompareView() : form(ScratchProgramFiles(dir.Path())) {
    commands = form.findChild<gui::TViewCommands*>();
    form.resize(900, 640);
    form.show();
  }
  void Open(int width, int height) {
    OpenThroughCommand(form, WriteSamplePng(dir / "picture.png", width, height));
    ASSERT_TRUE(form.FLoaded);
    Settle(30);
  }
  // The colour the view shows at viewport point `at`.
  static QRgb Shown(TImageEnView* view, QPoint at) { return view->viewport()->grab().toImage().pixel(at); }

  TScratchDir dir;
  gui::TForm1 form;
  gui::TViewCommands* commands = nullptr;
};

// Left of the divider the original, right of it the result, at one zoom and
// scroll position; dragging the divider moves the border between them.
TEST_F(CompareView, SplitShowsTheOriginalLeftAndTheResultRightOfADraggableDivider) {
  SetAutoCreate(form, false, true, false, false);
  GifPalette(form).Editor->RB1->click();  // 2 colours: the result differs from the original everywhere
  Open(400, 300);
  form.SelectResultTab(TOutputFormat::GIF);
  ASSERT_TRUE(form.Created(TOutputFormat::GIF));
  ASSERT_NE(commands, nullptr);
  commands->Compare1->trigger();
  TImageEnView* gif = form.ResultView(TOutputFormat::GIF);
  EXPECT_EQ(gif->CompareMode(), TCompareMode::Split);
  Settle(20);
  const int divider = gif->DividerX();
  // A row of the picture clear of the divider's grip in the middle.
  const int y = int(gif->PictureOrigin().y()) + 20;
  const QPoint left(divider - 20, y), right(divider + 20, y);
  // The picture pixel a viewport point shows (zoom 100 %).
  const QImage original = form.ImageEnView1->Picture();
  const QImage result = gif->Picture();
  auto at = [gif](QPoint p) { return p - gif->PictureOrigin().toPoint(); };
  ASSERT_EQ(gif->Zoom(), 100.0);
  EXPECT_EQ(Shown(gif, left), original.pixel(at(left)));
  EXPECT_EQ(Shown(gif, right), result.pixel(at(right)));
  ASSERT_NE(original.pixel(at(left)), result.pixel(at(left)));

  // Dragged from its line to a quarter of the width.
  const QPointF grip(divider, 150);
  const QPointF quarter(gif->viewport()->width() / 4.0, 150);
  QMouseEvent press(QEvent::MouseButtonPress, grip, gif->viewport()->mapToGlobal(grip), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(gif->viewport(), &press);
  QMouseEvent move(QEvent::MouseMove, quarter, gif->viewport()->mapToGlobal(quarter), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(gif->viewport(), &move);
  QMouseEvent release(QEvent::MouseButtonRelease, quarter, gif->viewport()->mapToGlobal(quarter), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(gif->viewport(), &release);
  EXPECT_NEAR(gif->Divider(), 0.25, 0.01);
  EXPECT_EQ(gif->ViewX(), 0);  // the drag moved the divider, not the picture
  Settle(20);
  EXPECT_EQ(Shown(gif, left), result.pixel(at(left)));  // now right of the divider

  // The difference replaces the split; turning it off shows the result alone.
  commands->Difference1->trigger();
  EXPECT_FALSE(commands->Compare1->isChecked());
  EXPECT_EQ(gif->CompareMode(), TCompareMode::Difference);
  commands->Difference1->trigger();
  EXPECT_EQ(gif->CompareMode(), TCompareMode::Off);
}

// A lossless result differs nowhere: its difference view is black; a lossy
// one is not.
TEST_F(CompareView, DifferenceIsBlackForALosslessResult) {
  SetAutoCreate(form, true, false, true, false);
  Open(200, 150);
  commands->Difference1->trigger();
  form.SelectResultTab(TOutputFormat::PNG);
  Settle(20);
  const QImage png = form.ResultView(TOutputFormat::PNG)->viewport()->grab().toImage();
  const QPoint middle(png.width() / 2, png.height() / 2);
  EXPECT_EQ(png.pixel(middle), qRgb(0, 0, 0));
  const QImage difference = TImageEnView::DifferenceImage(form.ResultView(TOutputFormat::JPG)->StoredPicture(),
                                                          form.ImageEnView1->StoredPicture());
  ASSERT_FALSE(difference.isNull());
  bool any = false;
  for (int y = 0; y < difference.height() && !any; ++y)
    for (int x = 0; x < difference.width() && !any; ++x) any = difference.pixel(x, y) != qRgb(0, 0, 0);
  EXPECT_TRUE(any);
}

TEST(DifferenceImage, AmplifiesEachChannelsAbsoluteDifferenceAndClamps) {
  QImage a(2, 1, QImage::Format_RGB32), b(2, 1, QImage::Format_RGB32);
  a.setPixel(0, 0, qRgb(10, 200, 0));
  b.setPixel(0, 0, qRgb(13, 190, 100));
  a.setPixel(1, 0, qRgb(0, 0, 0));
  b.setPixel(1, 0, qRgb(0, 0, 0));
  const QImage d = TImageEnView::DifferenceImage(a, b);
  EXPECT_EQ(d.pixel(0, 0), qRgb(12, 40, 255));
  EXPECT_EQ(d.pixel(1, 0), qRgb(0, 0, 0));
  EXPECT_TRUE(TImageEnView::DifferenceImage(a, QImage(3, 1, QImage::Format_RGB32)).isNull());
}

// Ctrl+wheel zooms a step about the pointer: the picture point under it stays
// put, the other views follow, and "Full image" gives up its mark.
TEST_F(CompareView, CtrlWheelZoomsAboutThePointer) {
  SetAutoCreate(form, true, false, false, false);
  Open(1600, 1200);
  form.Commands->Fullimage1->trigger();
  form.Commands->ZoomItems[3]->trigger();  // 100 %
  TImageEnView* view = form.ImageEnView1;
  view->SetViewXY(300, 200);
  const QPointF at(120, 90);
  const QPointF pointBefore((view->ViewX() + at.x()) / view->Zoom(), (view->ViewY() + at.y()) / view->Zoom());
  QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->viewport(), &wheel);
  EXPECT_EQ(view->Zoom(), 125.0);
  const QPointF pointAfter((view->ViewX() + at.x()) / view->Zoom(), (view->ViewY() + at.y()) / view->Zoom());
  EXPECT_NEAR(pointAfter.x(), pointBefore.x(), 1.0);
  EXPECT_NEAR(pointAfter.y(), pointBefore.y(), 1.0);
  EXPECT_EQ(form.ResultView(TOutputFormat::JPG)->Zoom(), 125.0);
  EXPECT_EQ(form.ResultView(TOutputFormat::JPG)->ViewX(), view->ViewX());
  EXPECT_TRUE(form.Commands->Arbitrary1->isChecked());

  // A wheel without Ctrl scrolls as ever.
  QWheelEvent plain(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->viewport(), &plain);
  EXPECT_EQ(view->Zoom(), 125.0);

  // Ctrl+minus steps back (about the centre, the pointer being elsewhere).
  commands->Zoomout1->trigger();
  EXPECT_EQ(view->Zoom(), 100.0);
  EXPECT_TRUE(form.Commands->ZoomItems[3]->isChecked());
}

struct StepCase {
  const char* name;
  double zoom;
  int steps;
  int expected;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
class ZoomSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ZoomSteps, GoAQuarterInWholePercent) {
  EXPECT_EQ(gui::TViewSynchroniser::SteppedZoom(GetParam().zoom, GetParam().steps), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoomSteps,
                         ::testing::Values(StepCase{"InFromHundred", 100, 1, 125},
                                           StepCase{"OutFromHundred", 100, -1, 80},
                                           StepCase{"TwoIn", 100, 2, 156},
                                           StepCase{"FittedZoomIn", 37.6, 1, 47},
                                           StepCase{"SmallestStepIn", 1, 1, 2},
                                           StepCase{"SmallestStepOut", 2, -1, 1},
                                           StepCase{"NeverBelowOne", 1, -3, 1},
                                           StepCase{"NeverAboveThousand", 900, 1, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plumvex::test
