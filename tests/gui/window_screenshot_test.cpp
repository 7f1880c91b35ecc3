// Screenshots of the main window in both layouts, with a sample picture opened
// through the normal open command. Run by `make screenshot` (scripts/screenshot)
// under a virtual X server with PLUMVEX_SCREENSHOT_DIR naming the output folder;
// in the ordinary test run it still checks that the window paints its views.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>
#include <QCoreApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QSplitter>
#include <QThread>
#include <gtest/gtest.h>

#include "gui/dialogs/change_size_dialog.h"
#include "gui/dialogs/zoom_dialog.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/edit_commands.h"
#include "gui/palettes/spin_edit.h"
#include "gui/mainwindow/layouts.h"
#include "gui/mainwindow/view_commands.h"
#include "gui/platform/image_view.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

// Lets the window settle (layouts, pending paints) before it is grabbed.
// True when the grabbed area shows more than one colour (something was painted).
bool HasDetail(const QImage& image) {
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) {
      if (image.pixel(x, y) != first) return true;
    }
  }
  return false;
}

TEST(WindowScreenshot, BothLayoutsShowThePictureAndItsResults) {
  TScratchDir dir;
  gui::TForm1 form(ScratchProgramFiles(dir.Path()));
  WaitAfterEachCommand(form);
  form.setGeometry(40, 40, 900, 640);
  form.show();
  Settle(200);
  const QByteArray out = qgetenv("PLUMVEX_SCREENSHOT_DIR");
  // The window as the program starts, before any picture is opened.
  if (!out.isEmpty()) {
    ASSERT_TRUE(form.grab().save(QString::fromLocal8Bit(out) + "/main-window-before-opening.png", "PNG"));
  }
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 320, 240));
  ASSERT_TRUE(form.FLoaded);
  Settle(300);

  const char* names[] = {"main-window-vertical-panels.png", "main-window-horizontal-panels.png"};
  for (int layout = 0; layout < 2; ++layout) {
    if (layout == 0) {
      form.Vertical1Click();
    } else {
      form.Horizontal1Click();
      form.Panel1->SetSplitPos(260);
      form.SelectResultTab(TOutputFormat::GIF);  // the second shot shows another result and its palette
    }
    Settle(300);
    const QPixmap shot = form.grab();
    EXPECT_TRUE(HasDetail(form.ImageEnView1->grab().toImage()));
    if (!out.isEmpty()) {
      ASSERT_TRUE(shot.save(QString::fromLocal8Bit(out) + "/" + names[layout], "PNG"));
      // The whole screen as well, with the floating settings palette beside the window.
      if (QScreen* screen = QGuiApplication::primaryScreen()) {
        screen->grabWindow(0).save(QString::fromLocal8Bit(out) + "/screen-" + names[layout], "PNG");
      }
    }
  }
}

// Guards against the zoom group hidden behind the toolbar's overflow button
// at the default window size: at 640x480 the slider and the zoom text are
// shown inside the window, and no overflow button is needed.
TEST(WindowScreenshot, ZoomSliderIsVisibleAtTheDefaultSize) {
  TScratchDir dir;
  gui::TForm1 form(ScratchProgramFiles(dir.Path()));
  WaitAfterEachCommand(form);
  form.setGeometry(40, 40, 640, 480);
  form.show();
  Settle(200);
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 320, 240));
  Settle(200);
  ASSERT_EQ(form.width(), 640);
  for (QWidget* w : {static_cast<QWidget*>(form.TrackBar1), static_cast<QWidget*>(form.Label15)}) {
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    const QRect inForm(w->mapTo(&form, QPoint(0, 0)), w->size());
    EXPECT_TRUE(form.rect().contains(inForm)) << w->objectName().toStdString();
    EXPECT_TRUE(QRect(form.Commands->ToolBar1->mapTo(&form, QPoint(0, 0)), form.Commands->ToolBar1->size())
                    .contains(inForm));
  }
  EXPECT_GE(form.TrackBar1->width(), 90);  // long enough to aim at a zoom
  for (QWidget* child : form.Commands->ToolBar1->findChildren<QWidget*>("qt_toolbar_ext_button")) {
    EXPECT_FALSE(child->isVisible());
  }
  const QByteArray out = qgetenv("PLUMVEX_SCREENSHOT_DIR");
  if (!out.isEmpty()) {
    ASSERT_TRUE(form.grab().save(QString::fromLocal8Bit(out) + "/main-window-640x480.png", "PNG"));
  }
  // The slider works there: a drag to 446 zooms to 200 %.
  form.TrackBar1->setValue(446);
  EXPECT_EQ(form.ImageEnView1->Zoom(), 200.0);
}

// The two dialogs of the main window, as a user meets them: the zoom dialog
// over a zoomed picture and the change-size dialog with a number typed in
// the width box ("1,000").
TEST(WindowScreenshot, ZoomAndChangeSizeDialogs) {
  TScratchDir dir;
  gui::TForm1 form(ScratchProgramFiles(dir.Path()));
  form.setGeometry(40, 40, 900, 640);
  form.show();
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 320, 240));
  ASSERT_TRUE(form.FLoaded);
  const QByteArray out = qgetenv("PLUMVEX_SCREENSHOT_DIR");

  form.Arbitrary1Click();
  gui::TForm2& zoom = *form.Form2;
  ASSERT_TRUE(zoom.isVisible());
  zoom.TrackBar1->setValue(446);  // 200 %, previewed
  Settle(200);
  EXPECT_EQ(zoom.SpinEdit1->Value(), 200);
  if (!out.isEmpty()) {
    ASSERT_TRUE(zoom.grab().save(QString::fromLocal8Bit(out) + "/zoom-dialog.png", "PNG"));
  }
  zoom.Button2->click();

  gui::TForm4& size = form.Edits->Form4();
  size.Prepare({}, 320, 240);
  size.show();
  size.Edit1->setText("1,000");
  emit size.Edit1->textEdited("1,000");
  Settle(200);
  if (!out.isEmpty()) {
    ASSERT_TRUE(size.grab().save(QString::fromLocal8Bit(out) + "/change-size-dialog.png", "PNG"));
  }
  size.reject();
}

// A result compared with the original: split at the divider, then the
// amplified difference.
TEST(WindowScreenshot, CompareViews) {
  TScratchDir dir;
  gui::TForm1 form(ScratchProgramFiles(dir.Path()));
  form.setGeometry(40, 40, 900, 640);
  form.show();
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 320, 240));
  form.SelectResultTab(TOutputFormat::GIF);
  auto* commands = form.findChild<gui::TViewCommands*>();
  ASSERT_NE(commands, nullptr);
  const QByteArray out = qgetenv("PLUMVEX_SCREENSHOT_DIR");
  commands->Compare1->trigger();
  Settle(200);
  EXPECT_EQ(form.ResultView(TOutputFormat::GIF)->CompareMode(), gui::TCompareMode::Split);
  if (!out.isEmpty()) {
    ASSERT_TRUE(form.grab().save(QString::fromLocal8Bit(out) + "/compare-split.png", "PNG"));
  }
  commands->Difference1->trigger();
  Settle(200);
  if (!out.isEmpty()) {
    ASSERT_TRUE(form.grab().save(QString::fromLocal8Bit(out) + "/compare-difference.png", "PNG"));
  }
}

}  // namespace
}  // namespace plumvex::test
