// The palettes inside the main window: which one floats with which tab, the
// first-show placement, the start values pushed at the first showing and the
// values taken back at closing.
#include <gtest/gtest.h>

#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QSet>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QWindow>

#include "core/settings/settings_file.h"
#include "gui/palettes/spin_edit.h"
#include "gui/palettes/gif_palette.h"
#include "gui/palettes/jpg_palette.h"
#include "gui/palettes/png_palette.h"
#include "gui/palettes/tif_palette.h"
#include "gui/platform/image_view.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::TForm1;

class PaletteWindowTest : public ::testing::Test {
 protected:
  TScratchDir dir;
  TForm1 form{ScratchProgramFiles(dir.Path())};
  PaletteWindowTest() { WaitAfterEachCommand(form); }

  int VisiblePalettes() const {
    int visible = 0;
    for (TOutputFormat slot : kOutputFormats) visible += form.Palette(slot)->isVisible();
    return visible;
  }
};

// Guards against a palette floating before there is a picture, two palettes
// at once, the wrong palette for a tab, and a dragged palette jumping back to
// its first place when its tab comes back.
TEST_F(PaletteWindowTest, ActiveTabsPaletteFloatsAndKeepsWhereItWasLeft) {
  SetAutoCreate(form, false, false, false, false);
  form.show();
  EXPECT_EQ(VisiblePalettes(), 0);
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 24, 24));
  ASSERT_TRUE(form.FLoaded);
  ASSERT_TRUE(JpgPalette(form).isVisible());
  EXPECT_EQ(VisiblePalettes(), 1);
  EXPECT_FALSE(form.FPlacePalette[FormatIndex(TOutputFormat::JPG)]);
  EXPECT_TRUE(form.FPlacePalette[FormatIndex(TOutputFormat::GIF)]);

  // First showing: right edge 20 pixels inside the JPG view, top at its page.
  const QPoint viewTopRight = form.ResultView(TOutputFormat::JPG)->mapToGlobal(QPoint(form.ResultView(TOutputFormat::JPG)->width(), 0));
  EXPECT_EQ(JpgPalette(form).pos(), QPoint(viewTopRight.x() - JpgPalette(form).width() - 20, viewTopRight.y()));

  const QPoint dragged = JpgPalette(form).pos() + QPoint(-37, 55);
  JpgPalette(form).move(dragged);
  form.SelectResultTab(TOutputFormat::GIF);
  EXPECT_TRUE(GifPalette(form).isVisible());
  EXPECT_FALSE(JpgPalette(form).isVisible());
  EXPECT_EQ(VisiblePalettes(), 1);
  form.SelectResultTab(TOutputFormat::TIF);
  EXPECT_TRUE(TifPalette(form).isVisible());
  EXPECT_EQ(VisiblePalettes(), 1);
  form.SelectResultTab(TOutputFormat::JPG);
  EXPECT_TRUE(JpgPalette(form).isVisible());
  EXPECT_EQ(JpgPalette(form).pos(), dragged);
}

// Guards against the start values scheduling re-creations (the palettes are
// hidden then), and against the settings file's fix-ups going missing.
TEST_F(PaletteWindowTest, StartValuesAreFixedUpAndScheduleNothing) {
  form.FSettings.GIF_colors = -1;
  form.FSettings.PNG_colors = 12;
  form.FSettings.TIF_compression = 9;
  form.FSettings.JPG_quality = 80;
  form.show();
  EXPECT_EQ(GifPalette(form).Editor->ComBox1->currentIndex(), 7);
  EXPECT_TRUE(GifPalette(form).Editor->RB8->isChecked());
  EXPECT_EQ(PngPalette(form).Editor->ComBox2->currentIndex(), -1);
  EXPECT_TRUE(PngPalette(form).Editor->RB81->isChecked());
  EXPECT_TRUE(TifPalette(form).Editor->RadioButton2->isChecked());
  EXPECT_EQ(JpgPalette(form).Editor->SEdit1->Value(), 80);
  EXPECT_EQ(JpgPalette(form).Editor->TBar1->value(), 80);
  for (QTimer* timer : form.RecreateTimers) EXPECT_FALSE(timer->isActive());
}

// Guards against a change scheduling another format's timer, and against the
// settings file receiving stale start values instead of the controls' values.
TEST_F(PaletteWindowTest, ChangesScheduleTheirOwnTimerAndAreWrittenBackAtClosing) {
  form.FSettings.PNG_colors = 12;
  SetAutoCreate(form, false, false, false, false);
  form.show();
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 24, 24));
  JpgPalette(form).Editor->TBar1->setValue(42);
  EXPECT_TRUE(form.RecreateTimers[FormatIndex(TOutputFormat::JPG)]->isActive());
  for (TOutputFormat slot : {TOutputFormat::GIF, TOutputFormat::PNG, TOutputFormat::TIF})
    EXPECT_FALSE(form.RecreateTimers[FormatIndex(slot)]->isActive());

  form.close();
  const TSettingsFileValues written = ReadSettingsFile(form.FIniName);
  EXPECT_EQ(written.FSettings.JPG_quality, 42);
  EXPECT_FALSE(written.FSettings.Create_JPG);
  EXPECT_EQ(written.FSettings.PNG_colors, -1);  // the refused index, as the combo box holds it
  EXPECT_EQ(written.FSettings.TIF_compression, 2);
}

// Guards against an auto-create box that waits for the timer, and against a
// pipeline that reads the start values instead of the palette's live controls.
TEST_F(PaletteWindowTest, CheckingAutoCreateCreatesAtOnceWithTheLiveSettings) {
  SetAutoCreate(form, false, false, false, false);
  form.show();
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 40, 30));
  ASSERT_TRUE(form.FLoaded);
  ASSERT_FALSE(form.Created(TOutputFormat::GIF));
  std::vector<int> finished;
  QObject::connect(&form, &TForm1::PipelineFinished, [&](int slot, bool) { finished.push_back(slot); });

  form.SelectResultTab(TOutputFormat::GIF);
  GifPalette(form).Editor->RB1->click();  // 2 colours
  GifPalette(form).AutoCreateCheck->click();
  ASSERT_EQ(finished, std::vector<int>{int(TOutputFormat::GIF)});
  ASSERT_TRUE(form.Created(TOutputFormat::GIF));
  const QImage shown = form.ResultView(TOutputFormat::GIF)->Picture().convertToFormat(QImage::Format_RGB32);
  QSet<QRgb> colours;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) colours.insert(shown.pixel(x, y));
  EXPECT_LE(colours.size(), 2);

  GifPalette(form).AutoCreateCheck->click();  // unchecking creates nothing
  EXPECT_EQ(finished.size(), 1u);
}

// Guards against palettes set above every window on the desktop, which hid
// the program's own modal dialogs (save, replace question, about) behind
// them: each palette is a tool window transient for the main window, without
// the stay-on-top flag.
TEST_F(PaletteWindowTest, PalettesAreToolWindowsOfTheMainWindowNotAboveAllWindows) {
  SetAutoCreate(form, false, false, false, false);
  form.show();
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 24, 24));
  for (TOutputFormat slot : kOutputFormats) {
    form.SelectResultTab(slot);
    QWidget* palette = form.Palette(slot);
    ASSERT_TRUE(palette->isVisible());
    EXPECT_EQ(palette->windowType(), Qt::Tool);
    EXPECT_FALSE(palette->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(palette->windowHandle(), nullptr);
    EXPECT_EQ(palette->windowHandle()->transientParent(), form.windowHandle()) << FormatOf(slot).Name;
  }
}

}  // namespace
}  // namespace plumvex::test
