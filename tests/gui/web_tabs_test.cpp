// The WEBP and AVIF results in the main window: their tabs, views, palettes,
// commands and settings, next to the classic four.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <vector>

#include "core/platform/image_reader.h"
#include "core/settings/settings_file.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/page_control.h"
#include "gui/mainwindow/save_commands.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/mainwindow/view_sync.h"
#include "gui/palettes/avif_palette.h"
#include "gui/palettes/jpg_palette.h"
#include "gui/palettes/png_palette.h"
#include "gui/palettes/spin_edit.h"
#include "gui/palettes/webp_palette.h"
#include "gui/platform/image_view.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::TForm1;

class WebTabsTest : public ::testing::Test {
 protected:
  TScratchDir dir;
  TForm1 form{ScratchProgramFiles(dir.Path())};
  WebTabsTest() { WaitAfterEachCommand(form); }
};

// Every format has its tab, View item, popup and save command, the new two
// with the table's captions, after the classic four and in their order.
TEST_F(WebTabsTest, TabsAndCommandsFollowTheFormatTable) {
  ASSERT_EQ(form.PageControl1->count(), int(kOutputFormats.size()));
  EXPECT_EQ(form.PageControl1->tabText(4), " WEBP");
  EXPECT_EQ(form.PageControl1->tabText(5), " AVIF");
  EXPECT_EQ(form.Commands->TabItems[4]->text(), "&WEBP image");
  EXPECT_EQ(form.Commands->TabItems[4]->shortcut(), QKeySequence("Ctrl+5"));
  EXPECT_EQ(form.Commands->TabItems[5]->shortcut(), QKeySequence("Ctrl+6"));
  EXPECT_EQ(form.Commands->SaveItems[FormatIndex(TOutputFormat::WEBP)]->text(), "Save &WEBP image as...");
  EXPECT_EQ(form.Commands->SaveItems[FormatIndex(TOutputFormat::AVIF)]->text(), "Save &AVIF image as...");
  EXPECT_EQ(form.Commands->CreateItems[5]->text(), "Create AVIF image");
  auto* webpButton = form.findChild<QToolButton*>("ToolButtonWebp");
  ASSERT_NE(webpButton, nullptr);
  EXPECT_EQ(webpButton->toolTip(), "Save WEBP image as...");
  EXPECT_FALSE(webpButton->icon().isNull());
  EXPECT_NE(form.findChild<QToolButton*>("ToolButtonAvif"), nullptr);
  const QStringList popup6 = [&] {
    QStringList texts;
    for (QAction* a : form.Commands->PopupMenus[6]->actions()) texts << a->text();
    return texts;
  }();
  EXPECT_EQ(popup6, (QStringList{"Copy to clipboard", "Create AVIF image", "Save AVIF image..."}));
  const gui::TSaveDialogSpec spec = gui::SaveDialogSpec(TOutputFormat::WEBP);
  EXPECT_EQ(spec.Title, "Save WEBP image");
  EXPECT_EQ(spec.Filter, "WebP image (WEBP) (*.webp)");
  EXPECT_EQ(spec.DefaultSuffix, "webp");
}

// Opening creates the web results from their temporary files, the tab shows
// its palette and size, the view joins the shared zoom, and save and copy act
// on it. Lossless WebP shows the very pixels of the picture.
TEST_F(WebTabsTest, WebResultsAreCreatedShownSavedAndCopied) {
  SetAutoCreate(form, false, false, false, false, true, true);
  form.FSettings.WEBP_lossless = true;
  form.PushSettingsToPalettes();
  form.show();
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 40, 30));
  ASSERT_TRUE(form.Created(TOutputFormat::WEBP));
  ASSERT_TRUE(form.Created(TOutputFormat::AVIF));
  EXPECT_FALSE(form.Created(TOutputFormat::JPG));
  EXPECT_EQ(form.TempFile(TOutputFormat::WEBP), dir / "Temp" / "temp.webp");
  EXPECT_TRUE(std::filesystem::exists(form.TempFile(TOutputFormat::AVIF)));
  EXPECT_EQ(form.ResultView(TOutputFormat::WEBP)->Picture().convertToFormat(QImage::Format_RGB32),
            form.ImageEnView1->Picture().convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(form.ResultView(TOutputFormat::AVIF)->Picture().size(), QSize(40, 30));

  form.Views->Preset(200);
  form.SelectResultTab(TOutputFormat::AVIF);
  EXPECT_TRUE(form.ActiveSlot() == TOutputFormat::AVIF);
  EXPECT_TRUE(AvifPalette(form).isVisible());
  EXPECT_FALSE(JpgPalette(form).isVisible());
  EXPECT_FALSE(WebpPalette(form).isVisible());
  EXPECT_TRUE(form.SBar1->PanelText(gui::spResultSize).startsWith("AVIF size: ")) << form.SBar1->PanelText(gui::spResultSize).toStdString();
  EXPECT_EQ(form.SBar1->PanelText(gui::spPictureSize), "40x30 pixels");
  EXPECT_DOUBLE_EQ(form.ResultView(TOutputFormat::AVIF)->Zoom(), 200.0);

  form.SelectResultTab(TOutputFormat::WEBP);
  EXPECT_TRUE(WebpPalette(form).isVisible());
  EXPECT_DOUBLE_EQ(form.ResultView(TOutputFormat::WEBP)->Zoom(), 200.0);
  const std::filesystem::path target = dir / "saved.webp";
  form.Saves->ChooseSaveFile = [&](const gui::TSaveDialogSpec& s) {
    EXPECT_EQ(s.Title, "Save WEBP image");
    return QString::fromStdString(target.string());
  };
  form.Commands->SaveItems[FormatIndex(TOutputFormat::WEBP)]->trigger();
  EXPECT_EQ(ReadAll(target), ReadAll(form.TempFile(TOutputFormat::WEBP)));

  QApplication::clipboard()->clear();
  form.Commands->Copytoclipboard1->trigger();
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(40, 30));
  QApplication::clipboard()->clear();
}

// A change on a web palette starts that format's own re-creation timer, and
// the timer creates with the live values; the other timers stay still.
TEST_F(WebTabsTest, PaletteChangesScheduleTheirOwnTimer) {
  SetAutoCreate(form, false, false, false, false, false, true);
  form.show();
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 24, 24));
  form.SelectResultTab(TOutputFormat::AVIF);
  ASSERT_TRUE(form.Created(TOutputFormat::AVIF));
  const auto before = std::filesystem::file_size(form.TempFile(TOutputFormat::AVIF));
  AvifPalette(form).Editor->Chroma444->click();
  QTimer* avifTimer = form.RecreateTimers[FormatIndex(TOutputFormat::AVIF)];
  EXPECT_EQ(avifTimer->objectName(), "Timer7");
  ASSERT_TRUE(avifTimer->isActive());
  for (TOutputFormat other : {TOutputFormat::JPG, TOutputFormat::WEBP})
    EXPECT_FALSE(form.RecreateTimers[FormatIndex(other)]->isActive());
  std::vector<int> finished;
  QObject::connect(&form, &TForm1::PipelineFinished, [&](int slot, bool) { finished.push_back(slot); });
  // The re-creation comes one second after the change, from the timer itself.
  QElapsedTimer waited;
  waited.start();
  while (avifTimer->isActive() && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(finished, std::vector<int>{int(TOutputFormat::AVIF)});
  EXPECT_FALSE(avifTimer->isActive());
  EXPECT_GT(std::filesystem::file_size(form.TempFile(TOutputFormat::AVIF)), before);  // full-resolution chroma

  form.SelectResultTab(TOutputFormat::WEBP);
  WebpPalette(form).Editor->EffortBar->setValue(1);
  EXPECT_EQ(WebpPalette(form).Editor->EffortEdit->Value(), 1);
  EXPECT_TRUE(form.RecreateTimers[FormatIndex(TOutputFormat::WEBP)]->isActive());
}

// "Keep metadata" is one setting: ticking it on any of the three palettes
// ticks the others, and it reaches the settings file with the web formats'
// other values at closing.
TEST_F(WebTabsTest, KeepMetadataIsOneSettingAndWebValuesAreWrittenBack) {
  form.show();
  WebpPalette(form).Editor->KeepMetadata->setChecked(false);
  EXPECT_FALSE(JpgPalette(form).Editor->KeepMetadata->isChecked());
  EXPECT_FALSE(AvifPalette(form).Editor->KeepMetadata->isChecked());
  JpgPalette(form).Editor->KeepMetadata->setChecked(true);
  EXPECT_TRUE(WebpPalette(form).Editor->KeepMetadata->isChecked());
  AvifPalette(form).Editor->KeepMetadata->setChecked(false);
  WebpPalette(form).Editor->QualityEdit->SetValue(33);
  WebpPalette(form).Editor->LosslessCheck->setChecked(true);
  AvifPalette(form).Editor->SpeedEdit->SetValue(3);
  AvifPalette(form).AutoCreateCheck->setChecked(false);
  form.close();
  const TSettingsFileValues written = ReadSettingsFile(form.FIniName);
  EXPECT_FALSE(written.FSettings.Keep_metadata);
  EXPECT_EQ(written.FSettings.WEBP_quality, 33);
  EXPECT_TRUE(written.FSettings.WEBP_lossless);
  EXPECT_EQ(written.FSettings.AVIF_speed, 3);
  EXPECT_FALSE(written.FSettings.Create_AVIF);
  EXPECT_TRUE(written.FSettings.Create_WEBP);
}

// "Keep transparency" is one setting on the PNG, WEBP and AVIF palettes; the
// PNG palette offers it in lossless mode only (a reduced PNG is always
// composited), and it reaches the settings file at closing.
TEST_F(WebTabsTest, KeepTransparencyIsOneSettingAndWrittenBack) {
  form.show();
  ASSERT_TRUE(PngPalette(form).Editor->KeepAlpha->isChecked());
  AvifPalette(form).Editor->KeepAlpha->setChecked(false);
  EXPECT_FALSE(PngPalette(form).Editor->KeepAlpha->isChecked());
  EXPECT_FALSE(WebpPalette(form).Editor->KeepAlpha->isChecked());
  PngPalette(form).Editor->Lossless->click();  // lossless off
  EXPECT_FALSE(PngPalette(form).Editor->KeepAlpha->isEnabled());
  PngPalette(form).Editor->Lossless->click();
  EXPECT_TRUE(PngPalette(form).Editor->KeepAlpha->isEnabled());
  form.close();
  EXPECT_FALSE(ReadSettingsFile(form.FIniName).FSettings.Keep_alpha);
}

// A picture with soft transparency: the Original view and the lossless PNG
// and WebP results keep it (the views paint it over the checkerboard), the
// JPG does not; unticking "Keep transparency" on the palette on screen
// schedules all three results that can hold it, the hidden palettes' too.
TEST_F(WebTabsTest, TransparentPictureKeepsItInTheResultsThatHoldIt) {
  SetAutoCreate(form, true, false, true, false, true, false);
  form.FSettings.WEBP_lossless = true;
  form.show();
  QImage logo(40, 30, QImage::Format_ARGB32);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) logo.setPixel(x, y, qRgba(200, 40, 90, x * 6));
  ASSERT_TRUE(logo.save(QString::fromStdString((dir / "logo.png").string()), "PNG"));
  OpenThroughCommand(form, dir / "logo.png");
  ASSERT_TRUE(form.FLoaded);
  EXPECT_TRUE(form.FPicture->HasAlpha());
  for (TOutputFormat slot : {TOutputFormat::PNG, TOutputFormat::WEBP}) {
    ASSERT_TRUE(form.Created(slot));
    TIOParamsVals params;
    EXPECT_TRUE(ReadImageFile(form.TempFile(slot), params).HasAlpha()) << FormatIndex(slot);
  }
  TIOParamsVals params;
  EXPECT_FALSE(ReadImageFile(form.TempFile(TOutputFormat::JPG), params).HasAlpha());

  form.SelectResultTab(TOutputFormat::PNG);
  PngPalette(form).Editor->KeepAlpha->setChecked(false);
  for (TOutputFormat slot : {TOutputFormat::PNG, TOutputFormat::WEBP, TOutputFormat::AVIF})
    EXPECT_TRUE(form.RecreateTimers[FormatIndex(slot)]->isActive()) << FormatIndex(slot);
  EXPECT_FALSE(form.RecreateTimers[FormatIndex(TOutputFormat::JPG)]->isActive());
}

// The start values reach the web palettes; a chroma number no palette knows
// leaves the default choice.
TEST_F(WebTabsTest, StartValuesReachTheWebPalettes) {
  form.FSettings.WEBP_effort = 6;
  form.FSettings.AVIF_quality = 12;
  form.FSettings.AVIF_chroma = acChroma444;
  form.FSettings.Keep_metadata = false;
  form.show();
  EXPECT_EQ(WebpPalette(form).Editor->EffortBar->value(), 6);
  EXPECT_EQ(AvifPalette(form).Editor->QualityBar->value(), 12);
  EXPECT_TRUE(AvifPalette(form).Editor->Chroma444->isChecked());
  EXPECT_FALSE(JpgPalette(form).Editor->KeepMetadata->isChecked());
  for (QTimer* timer : form.RecreateTimers) EXPECT_FALSE(timer->isActive());

  TCompressionSettings odd;
  odd.AVIF_chroma = 7;
  AvifPalette(form).Editor->Chroma420->setChecked(true);
  AvifPalette(form).LoadSettings(odd);
  EXPECT_TRUE(AvifPalette(form).Editor->Chroma420->isChecked());
}

}  // namespace
}  // namespace plumvex::test
