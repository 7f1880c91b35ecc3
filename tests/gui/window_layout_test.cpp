// Where the main window puts things: the toolbar's zoom group in a wide
// window, the first palette when the window manager moves the new window, and
// "Full image" fitting without a scroll bar.
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "gui/mainwindow/command_table.h"
#include "gui/palettes/jpg_palette.h"
#include "gui/platform/image_view.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::TForm1;

class WindowLayout : public ::testing::Test {
 protected:
  WindowLayout() : form(ScratchProgramFiles(dir.Path())) {}
  TScratchDir dir;
  TForm1 form;
};

// In a wide window "Zoom:" stays beside its slider (the slider once moved
// 950 pixels away from its label) and the zoom text beside the slider.
TEST_F(WindowLayout, ZoomLabelSliderAndTextStayTogetherInAWideWindow) {
  for (int width : {640, 1600}) {
    form.resize(width, 500);
    form.show();
    Settle(50);
    auto* label = form.findChild<QLabel*>("Label17");
    ASSERT_NE(label, nullptr);
    const QRect labelBox = label->geometry();
    const QRect slider = form.TrackBar1->geometry();
    const QRect text = form.Commands->Label15->geometry();
    EXPECT_LE(slider.left() - labelBox.right(), 12) << width;
    EXPECT_LE(text.left() - slider.right(), 12) << width;
  }
}

// The window manager moves a new window down by its title bar after Qt has
// placed it; a palette placed in between (`plumvex FILE`) once stayed 20
// pixels too high, over the tab strip. It follows the window's first moves.
TEST_F(WindowLayout, FirstPaletteFollowsTheWindowManagersMove) {
  SetAutoCreate(form, true, false, false, false);
  form.resize(700, 500);
  form.show();
  OpenThroughCommand(form, WriteSamplePng(dir / "a.png", 64, 48));
  ASSERT_TRUE(form.Form5->isVisible());
  const QPoint placed = form.Form5->pos();
  form.move(form.pos() + QPoint(0, 20));
  Settle(20);
  EXPECT_EQ(form.Form5->pos(), placed + QPoint(0, 20));
}

// `plumvex FILE` opens before the window's first event pass: the palette
// still goes below the tab strip, at the top of its result page.
TEST_F(WindowLayout, FirstPaletteOfAStartUpOpenSitsBelowTheTabs) {
  SetAutoCreate(form, true, false, false, false);
  form.resize(700, 500);
  form.show();
  const auto file = WriteSamplePng(dir / "start.png", 64, 48);
  form.OpenCommandLineFile({"plumvex", QString::fromStdString(file.string())});
  ASSERT_TRUE(form.Form5->isVisible());
  Settle(50);
  auto* sheet = form.findChild<QWidget*>("TabSheet2");
  QWidget* page = sheet ? sheet : form.ResultView(TOutputFormat::JPG);
  EXPECT_GE(form.Form5->pos().y(), page->mapToGlobal(QPoint(0, 0)).y());
}

// "Full image" fits the whole picture: no scroll bar in "Original", also
// after a tab change aligned the views to the shared zoom (a whole percent,
// which rounded 37.6 % up to 38 % and left a scroll bar of a few pixels).
TEST_F(WindowLayout, FullImageLeavesNoScrollBar) {
  form.resize(700, 500);
  form.show();
  OpenThroughCommand(form, WriteSamplePng(dir / "wide.png", 2011, 997));
  form.Commands->Fullimage1->trigger();
  const double fitted = form.ImageEnView1->Zoom();
  ASSERT_LT(fitted, 100.0);
  for (int tab : {1, 2, 0}) {
    form.SelectResultTab(gui::TResultSlot(tab));
    Settle(10);
    EXPECT_EQ(form.ImageEnView1->horizontalScrollBar()->maximum(), 0) << tab;
    EXPECT_EQ(form.ImageEnView1->verticalScrollBar()->maximum(), 0) << tab;
    EXPECT_EQ(form.ResultView(gui::TResultSlot(tab))->horizontalScrollBar()->maximum(), 0) << tab;
  }
}

}  // namespace
}  // namespace plumvex::test
