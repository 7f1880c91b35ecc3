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

// `plumvex FILE` opens right after the window is shown: the open waits until
// the window is on screen, and the palette goes below the tab strip, at the
// top of its result page (it was once mapped a title bar too high).
TEST_F(WindowLayout, FirstPaletteOfAStartUpOpenSitsBelowTheTabs) {
  SetAutoCreate(form, true, false, false, false);
  form.resize(700, 500);
  form.show();
  const auto file = WriteSamplePng(dir / "start.png", 64, 48);
  form.OpenCommandLineFile({"plumvex", QString::fromStdString(file.string())});
  for (int i = 0; i < 150 && !form.FLoaded; ++i) Settle(20);
  ASSERT_TRUE(form.FLoaded);
  ASSERT_TRUE(JpgPalette(form).isVisible());
  Settle(50);
  auto* sheet = form.findChild<QWidget*>("TabSheet2");
  QWidget* page = sheet ? sheet : form.ResultView(TOutputFormat::JPG);
  EXPECT_GE(JpgPalette(form).pos().y(), page->mapToGlobal(QPoint(0, 0)).y());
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
    form.SelectResultTab(TOutputFormat(tab));
    Settle(10);
    EXPECT_EQ(form.ImageEnView1->horizontalScrollBar()->maximum(), 0) << tab;
    EXPECT_EQ(form.ImageEnView1->verticalScrollBar()->maximum(), 0) << tab;
    EXPECT_EQ(form.ResultView(TOutputFormat(tab))->horizontalScrollBar()->maximum(), 0) << tab;
  }
}

}  // namespace
}  // namespace plumvex::test
