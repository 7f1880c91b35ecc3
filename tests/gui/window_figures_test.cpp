// The status bar's quality panel and a format's size limit in the window: the
// figure beside each result's size, the palette showing what the search chose
// and the panel that reports a missed limit.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include "core/platform/saving_text.h"
#include "gui/mainwindow/page_control.h"
#include "core/platform/image_reader.h"
#include "gui/mainwindow/edit_commands.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/palettes/avif_palette.h"
#include "gui/palettes/gif_palette.h"
#include "gui/palettes/jpg_palette.h"
#include "gui/palettes/spin_edit.h"
#include "gui/palettes/target_size_box.h"
#include "gui/palettes/webp_palette.h"
#include "gui/platform/size_texts.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::TForm1;

class WindowFigures : public ::testing::Test {
 protected:
  TScratchDir dir;
  TForm1 form{ScratchProgramFiles(dir.Path())};
  WindowFigures() { WaitAfterEachCommand(form); }

  void OpenSample(int width = 96, int height = 72) {
    form.show();
    OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", width, height));
    ASSERT_TRUE(form.FLoaded);
  }
  QString Panel(gui::TStatusPanel panel) const { return form.SBar1->PanelText(panel); }
  // The saving of the result in `file` against the opened file, as shown.
  QString Saving(const std::filesystem::path& file) const {
    return QString::fromStdString(
        SavingText(std::filesystem::file_size(form.FFileName), std::filesystem::file_size(file)));
  }
};

// Guards against the figure replacing or changing the size texts, a lossless
// result showing a number, and a lossy one showing "lossless".
TEST_F(WindowFigures, LosslessPngSaysLosslessAndJpgGivesItsSsim) {
  SetAutoCreate(form, true, false, true, false);
  OpenSample();
  ASSERT_TRUE(form.Created(TOutputFormat::JPG));
  ASSERT_TRUE(form.Created(TOutputFormat::PNG));
  WaitForQualityFigures(form);

  form.SelectResultTab(TOutputFormat::JPG);
  EXPECT_EQ(Panel(gui::spResultSize), "JPG size: " + gui::UserFileSizeText(form.TempFile(TOutputFormat::JPG)));
  EXPECT_TRUE(Panel(gui::spQuality).contains(QRegularExpression("^SSIM 0\\.9\\d\\d$"))) << Panel(gui::spQuality).toStdString();
  EXPECT_EQ(Panel(gui::spSaving), Saving(form.TempFile(TOutputFormat::JPG)));

  form.SelectResultTab(TOutputFormat::PNG);
  EXPECT_EQ(Panel(gui::spResultSize), "PNG size: " + gui::UserFileSizeText(form.TempFile(TOutputFormat::PNG)));
  EXPECT_EQ(Panel(gui::spQuality), "lossless");
}

// Guards the comparison of the palette results' display copies (one index
// byte per pixel and a colour table): the figures equal those of the file
// read back, and a black-and-white picture comes back exactly from the
// black-and-white TIF.
TEST_F(WindowFigures, PaletteResultsGiveTheFiguresOfTheirFiles) {
  SetAutoCreate(form, false, true, false, true);
  QImage picture(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, ((x / 3 + y / 5) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  const auto path = dir / "two-colours.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(path.string())));
  form.show();
  OpenThroughCommand(form, path);
  ASSERT_TRUE(form.Created(TOutputFormat::GIF));
  ASSERT_TRUE(form.Created(TOutputFormat::TIF));
  WaitForQualityFigures(form);
  for (TOutputFormat format : {TOutputFormat::GIF, TOutputFormat::TIF}) {
    SCOPED_TRACE(FormatOf(format).Name);
    const auto& shown = form.Figures(format).Quality;
    ASSERT_TRUE(shown);
    TIOParamsVals params;
    const TQualityFigures file = MeasureQuality(*form.FPicture, ReadImageFile(form.TempFile(format), params));
    EXPECT_EQ(shown->Lossless, file.Lossless);
    EXPECT_EQ(shown->Ssim, file.Ssim);
    EXPECT_EQ(shown->Psnr, file.Psnr);
  }
  EXPECT_TRUE(form.Figures(TOutputFormat::TIF).Quality->Lossless);
  EXPECT_FALSE(form.Figures(TOutputFormat::GIF).Quality->Lossless);  // its palette is rounded
}

// Guards the figure measured beside the window's work: the result shows at
// once, and the figure reaches the panel of the active tab when it is ready.
TEST_F(WindowFigures, TheFigureFollowsTheResultIntoTheActiveTab) {
  SetAutoCreate(form, true, false, false, false);
  OpenSample();
  form.SelectResultTab(TOutputFormat::JPG);
  WaitForQualityFigures(form);
  ASSERT_TRUE(Panel(gui::spQuality).startsWith("SSIM ")) << Panel(gui::spQuality).toStdString();

  form.CreateCommand(TOutputFormat::JPG);
  ASSERT_TRUE(form.Created(TOutputFormat::JPG));
  WaitForQualityFigures(form);
  EXPECT_TRUE(form.Figures(TOutputFormat::JPG).Quality);
  EXPECT_TRUE(Panel(gui::spQuality).contains(QRegularExpression("^SSIM 0\\.9\\d\\d$"))) << Panel(gui::spQuality).toStdString();
}

// Guards against figures outliving their result: a discarded result has none,
// and a re-created one gets its own.
TEST_F(WindowFigures, FiguresGoWithTheResult) {
  SetAutoCreate(form, true, false, false, false);
  OpenSample();
  WaitForQualityFigures(form);
  ASSERT_TRUE(form.Figures(TOutputFormat::JPG).Quality);
  form.DiscardResults();
  EXPECT_FALSE(form.Figures(TOutputFormat::JPG).Quality);
  form.CreateCommand(TOutputFormat::JPG);
  WaitForQualityFigures(form);
  EXPECT_TRUE(form.Figures(TOutputFormat::JPG).Quality);
  EXPECT_FALSE(form.Figures(TOutputFormat::JPG).Target);

  // A figure still on its way when its result goes is not taken.
  form.CreateCommand(TOutputFormat::JPG);
  form.DiscardResults();
  WaitForQualityFigures(form);
  EXPECT_FALSE(form.Figures(TOutputFormat::JPG).Quality);
}

// Guards the measurer against reading a picture that changes under it: an
// edit right after a creation (measurement still running or queued) replaces
// the picture safely, and the re-created result is measured against the new one.
TEST_F(WindowFigures, AnEditWhileMeasuringMeasuresTheNewResult) {
  SetAutoCreate(form, true, false, true, false);
  OpenSample(640, 480);
  form.Edits->Mirrorhorizontally1Click();
  WaitForQualityFigures(form);
  ASSERT_TRUE(form.Created(TOutputFormat::JPG));
  ASSERT_TRUE(form.Figures(TOutputFormat::JPG).Quality);
  EXPECT_FALSE(form.Figures(TOutputFormat::JPG).Quality->Lossless);
  ASSERT_TRUE(form.Figures(TOutputFormat::PNG).Quality);
  // Lossless against the mirrored picture, so measured against it.
  EXPECT_TRUE(form.Figures(TOutputFormat::PNG).Quality->Lossless);
}

// Guards the size limit in the window: the temporary file fits, the palette
// shows the chosen quality without scheduling another creation, and a limit
// nothing fits is reported in the last panel while the result still exists.
TEST_F(WindowFigures, JpgTargetShowsTheChosenQualityAndReportsAMiss) {
  SetAutoCreate(form, true, false, false, false);
  OpenSample(640, 480);
  const std::uint64_t plain = std::filesystem::file_size(form.TempFile(TOutputFormat::JPG));
  const int halfKb = int(plain / 2 / 1024);
  ASSERT_GT(halfKb, 1);

  JpgPalette(form).TargetSize->SetValue(TTargetSize{true, std::uint64_t(halfKb) * 1024});
  form.CreateCommand(TOutputFormat::JPG);
  ASSERT_TRUE(form.Created(TOutputFormat::JPG));
  const auto& target = form.Figures(TOutputFormat::JPG).Target;
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->Met);
  EXPECT_LE(std::filesystem::file_size(form.TempFile(TOutputFormat::JPG)), std::uint64_t(halfKb) * 1024);
  EXPECT_EQ(JpgPalette(form).Editor->SEdit1->Value(), target->Chosen.JPG_quality);
  EXPECT_LT(JpgPalette(form).Editor->SEdit1->Value(), 75);
  EXPECT_EQ(JpgPalette(form).Editor->TBar1->value(), target->Chosen.JPG_quality);
  EXPECT_EQ(Panel(gui::spSaving), Saving(form.TempFile(TOutputFormat::JPG)));
  // Showing the choice is no setting change: nothing more is scheduled.
  form.RecreateTimers[0]->stop();
  form.CreateCommand(TOutputFormat::JPG);
  EXPECT_FALSE(form.RecreateTimers[0]->isActive());

  JpgPalette(form).TargetSize->SEditTarget->setValue(1);  // 1 KB: no JPEG of this picture is that small
  form.CreateCommand(TOutputFormat::JPG);
  ASSERT_TRUE(form.Created(TOutputFormat::JPG));
  ASSERT_TRUE(form.Figures(TOutputFormat::JPG).Target);
  EXPECT_FALSE(form.Figures(TOutputFormat::JPG).Target->Met);
  EXPECT_TRUE(Panel(gui::spSaving).endsWith(" over target")) << Panel(gui::spSaving).toStdString();
  EXPECT_EQ(form.Figures(TOutputFormat::JPG).Target->MissedBy(),
            std::filesystem::file_size(form.TempFile(TOutputFormat::JPG)) - 1024);
  EXPECT_EQ(JpgPalette(form).Editor->SEdit1->Value(), 1);
  WaitForQualityFigures(form);
  EXPECT_TRUE(Panel(gui::spQuality).startsWith("SSIM ")) << Panel(gui::spQuality).toStdString();
}

// A search for the size limit shows its choice in the palette, but the
// user's own setting is not lost: turning the limit off brings it back (and
// re-creates with it), and the settings file keeps it meanwhile. A search
// once left 256 colours at 2 and quality 75 at 1 for good.
TEST_F(WindowFigures, TurningTheTargetOffBringsBackTheUsersOwnSetting) {
  SetAutoCreate(form, true, true, false, false);
  OpenSample(320, 240);
  GifPalette(form).Editor->RB8->click();  // 256 colours
  for (TSettingsPalette* palette : {static_cast<TSettingsPalette*>(&JpgPalette(form)),
                                    static_cast<TSettingsPalette*>(&GifPalette(form))})
    palette->TargetSize->SetValue(TTargetSize{true, 1024});  // nothing fits 1 KB
  form.CreateCommand(TOutputFormat::JPG);
  form.CreateCommand(TOutputFormat::GIF);
  ASSERT_EQ(JpgPalette(form).Editor->SEdit1->Value(), 1);
  ASSERT_TRUE(GifPalette(form).Editor->RB1->isChecked());  // 2 colours

  TCompressionSettings stored;
  GifPalette(form).StoreUserSettings(stored);
  EXPECT_EQ(stored.GIF_colors, 7);
  EXPECT_TRUE(GifPalette(form).Editor->RB1->isChecked());  // storing leaves the shown choice

  JpgPalette(form).show();
  JpgPalette(form).TargetSize->CBoxTarget->setChecked(false);
  EXPECT_EQ(JpgPalette(form).Editor->SEdit1->Value(), 75);
  EXPECT_EQ(JpgPalette(form).Editor->TBar1->value(), 75);
  EXPECT_TRUE(form.RecreateTimers[0]->isActive());
  GifPalette(form).TargetSize->CBoxTarget->setChecked(false);
  EXPECT_TRUE(GifPalette(form).Editor->RB8->isChecked());
  // A later search starts again from the user's own setting.
  JpgPalette(form).TargetSize->CBoxTarget->setChecked(true);
  form.CreateCommand(TOutputFormat::JPG);
  JpgPalette(form).TargetSize->CBoxTarget->setChecked(false);
  EXPECT_EQ(JpgPalette(form).Editor->SEdit1->Value(), 75);
}

// Beside each result's size: its saving against the original file, in the
// last panel and in the tab's tool tip, for every created result.
TEST_F(WindowFigures, SavingAgainstTheOriginalIsShownInThePanelAndTheTabTip) {
  SetAutoCreate(form, true, true, true, false);
  OpenSample(320, 240);
  const std::uint64_t original = std::filesystem::file_size(form.FFileName);
  for (TOutputFormat format : {TOutputFormat::JPG, TOutputFormat::GIF, TOutputFormat::PNG}) {
    form.SelectResultTab(format);
    const std::uint64_t result = std::filesystem::file_size(form.TempFile(format));
    const QString saving = Saving(form.TempFile(format));
    ASSERT_FALSE(saving.isEmpty());
    EXPECT_EQ(Panel(gui::spSaving), saving) << FormatOf(format).Name;
    EXPECT_EQ(saving.startsWith(QChar(0x2212)), result < original * 995 / 1000) << saving.toStdString();
    const QString tip = form.PageControl1->tabToolTip(int(FormatIndex(format)));
    EXPECT_TRUE(tip.contains(gui::UserFileSizeText(form.TempFile(format)))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(saving)) << tip.toStdString();
  }
  // A result not created has no tip to give.
  EXPECT_EQ(form.PageControl1->tabToolTip(int(FormatIndex(TOutputFormat::TIF))), "");
}

// A web format's palette as the size-limit test needs it.
struct TWebTargetCase {
  std::string Name;
  TOutputFormat Format;
  int TCompressionSettings::*Quality;
  TSpinEdit* (*QualityEdit)(const gui::TForm1&);
  QSlider* (*QualityBar)(const gui::TForm1&);
};
void PrintTo(const TWebTargetCase& c, std::ostream* os) { *os << c.Name; }

class WebTargetFigures : public WindowFigures, public ::testing::WithParamInterface<TWebTargetCase> {};

// Guards the WebP and AVIF limits in the window: the temporary file fits,
// the palette's quality box and bar show the chosen quality without
// scheduling another creation.
TEST_P(WebTargetFigures, ShowsTheChosenQuality) {
  const TWebTargetCase& c = GetParam();
  SetAutoCreate(form, false, false, false, false, c.Format == TOutputFormat::WEBP,
                c.Format == TOutputFormat::AVIF);
  OpenSample(320, 240);
  const std::filesystem::path& temp = form.TempFile(c.Format);
  const std::uint64_t plain = std::filesystem::file_size(temp);
  const std::uint64_t limit = std::max<std::uint64_t>(1024, plain / 2 / 1024 * 1024);
  ASSERT_LT(limit, plain);

  TSettingsPalette* palette = form.Palette(c.Format);
  palette->TargetSize->SetValue(TTargetSize{true, limit});
  form.CreateCommand(c.Format);
  const auto& target = form.Figures(c.Format).Target;
  ASSERT_TRUE(target);
  EXPECT_EQ(target->Met, std::filesystem::file_size(temp) <= limit);
  EXPECT_EQ(target->Size, std::filesystem::file_size(temp));
  const int chosen = target->Chosen.*c.Quality;
  EXPECT_EQ(c.QualityEdit(form)->Value(), chosen);
  EXPECT_EQ(c.QualityBar(form)->value(), chosen);
  EXPECT_LT(chosen, IntFieldOf(c.Quality).Default);
  const std::size_t slot = FormatIndex(c.Format);
  form.RecreateTimers[slot]->stop();
  form.CreateCommand(c.Format);
  EXPECT_FALSE(form.RecreateTimers[slot]->isActive());
}

INSTANTIATE_TEST_SUITE_P(
    WebFormats, WebTargetFigures,
    ::testing::Values(
        TWebTargetCase{"Webp", TOutputFormat::WEBP,
                       &TCompressionSettings::WEBP_quality,
                       [](const gui::TForm1& f) { return WebpPalette(f).Editor->QualityEdit; },
                       [](const gui::TForm1& f) { return WebpPalette(f).Editor->QualityBar; }},
        TWebTargetCase{"Avif", TOutputFormat::AVIF,
                       &TCompressionSettings::AVIF_quality,
                       [](const gui::TForm1& f) { return AvifPalette(f).Editor->QualityEdit; },
                       [](const gui::TForm1& f) { return AvifPalette(f).Editor->QualityBar; }}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace plumvex::test
