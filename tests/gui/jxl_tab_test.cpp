// The JXL result in the main window: its tab, palette, status bar and save
// command, and a JPEG opened unchanged recompressed without loss (the JXL
// file gives back the JPEG's very bytes) until the picture is edited.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QTabWidget>
#include <QToolButton>

#include "core/platform/image_reader.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/page_control.h"
#include "gui/mainwindow/save_commands.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/palettes/jxl_palette.h"
#include "gui/palettes/spin_edit.h"
#include "gui/platform/image_view.h"
#include "support/fixture_jpeg.h"
#include "support/fixture_photo.h"
#include "support/jpeg_rebuild.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::TForm1;

TJxlPalette& JxlPalette(const TForm1& form) { return *qobject_cast<TJxlPalette*>(form.Palette(TOutputFormat::JXL)); }

// A photo-like JPEG of libjpeg's making.
std::vector<std::uint8_t> PhotoJpeg(int width, int height) {
  TJpegFixture fixture;
  fixture.Width = width;
  fixture.Height = height;
  fixture.Quality = 85;
  const TBitmap photo = MakePhotoLike(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = photo.Row(y) + 3 * x;
      fixture.Samples.insert(fixture.Samples.end(), {p[2], p[1], p[0]});
    }
  return MakeJpeg(fixture);
}

class JxlTabTest : public ::testing::Test {
 protected:
  TScratchDir dir;
  TForm1 form{ScratchProgramFiles(dir.Path())};
  JxlTabTest() {
    WaitAfterEachCommand(form);
    SetAutoCreate(form, false, false, false, false, false, false, true);
  }
};

// The tab, its palette and size, and "Save JXL image as..." writing the
// temporary file's bytes, a JPEG XL file that reads back at the picture's size.
TEST_F(JxlTabTest, TabCreatesShowsAndSavesTheResult) {
  form.show();
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 40, 30));
  ASSERT_TRUE(form.Created(TOutputFormat::JXL));
  EXPECT_FALSE(form.Created(TOutputFormat::AVIF));
  EXPECT_EQ(form.PageControl1->tabText(int(FormatIndex(TOutputFormat::JXL))), " JXL");
  EXPECT_EQ(form.TempFile(TOutputFormat::JXL), dir / "Temp" / "temp.jxl");
  EXPECT_EQ(form.ResultView(TOutputFormat::JXL)->Picture().size(), QSize(40, 30));
  EXPECT_NE(form.findChild<QToolButton*>("ToolButtonJxl"), nullptr);

  form.SelectResultTab(TOutputFormat::JXL);
  EXPECT_TRUE(JxlPalette(form).isVisible());
  EXPECT_TRUE(form.SBar1->PanelText(gui::spResultSize).startsWith("JXL size: "));
  EXPECT_FALSE(form.SBar1->PanelText(gui::spSaving).contains("JPEG repacked"));

  const std::filesystem::path target = dir / "saved.jxl";
  form.Saves->ChooseSaveFile = [&](const gui::TSaveDialogSpec& s) {
    EXPECT_EQ(s.Title, "Save JXL image");
    EXPECT_EQ(s.Filter, "JPEG XL image (JXL) (*.jxl)");
    return QString::fromStdString(target.string());
  };
  form.Commands->SaveItems[FormatIndex(TOutputFormat::JXL)]->trigger();
  EXPECT_EQ(ReadAll(target), ReadAll(form.TempFile(TOutputFormat::JXL)));
  TIOParamsVals params;
  EXPECT_EQ(ReadImageFile(target, params).Width(), 40);
}

// A palette change re-creates the result with the live values: lossless
// gives the picture's very pixels.
TEST_F(JxlTabTest, LosslessOnThePaletteGivesTheExactPixels) {
  form.show();
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 24, 16));
  form.SelectResultTab(TOutputFormat::JXL);
  JxlPalette(form).Editor->LosslessCheck->setChecked(true);
  form.CreateCommand(TOutputFormat::JXL);
  ASSERT_TRUE(form.Created(TOutputFormat::JXL));
  EXPECT_EQ(form.ResultView(TOutputFormat::JXL)->Picture().convertToFormat(QImage::Format_RGB32),
            form.ImageEnView1->Picture().convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(form.SBar1->PanelText(gui::spQuality), "lossless");
}

struct TJpegCase {
  std::string Name;
  void (*Change)(TForm1&);  // after opening, before the JXL result is made again
  bool Recompressed;
};

void PrintTo(const TJpegCase& c, std::ostream* os) { *os << c.Name; }

class JxlWindowJpegSource : public JxlTabTest, public ::testing::WithParamInterface<TJpegCase> {};

// The JXL result of an opened JPEG rebuilds the JPEG byte for byte and the
// status bar says so; a mirrored, turned, resized or pasted picture, an
// undone edit (the picture is a copy by then) and the setting off give a
// file of the pixels with its SSIM.
TEST_P(JxlWindowJpegSource, RecompressedOnlyWhileUnchanged) {
  const std::vector<std::uint8_t> jpeg = PhotoJpeg(48, 32);
  WriteAll(dir / "photo.jpg", jpeg);
  form.show();
  OpenThroughCommand(form, dir / "photo.jpg");
  ASSERT_TRUE(form.FLoaded);
  GetParam().Change(form);
  form.CreateCommand(TOutputFormat::JXL);
  ASSERT_TRUE(form.Created(TOutputFormat::JXL));
  form.SelectResultTab(TOutputFormat::JXL);
  const bool rebuilds = RebuiltJpeg(ReadAll(form.TempFile(TOutputFormat::JXL))) == jpeg;
  EXPECT_EQ(rebuilds, GetParam().Recompressed);
  // The note stands beside the saving in the last panel: "lossless (JPEG
  // recompressed)" did not fit the quality panel.
  EXPECT_EQ(form.SBar1->PanelText(gui::spSaving).contains("JPEG repacked"), GetParam().Recompressed)
      << form.SBar1->PanelText(gui::spSaving).toStdString();
  if (GetParam().Recompressed) {
    EXPECT_EQ(form.SBar1->PanelText(gui::spQuality), "lossless");
    // Every panel's text is readable whole in a window at its smallest.
    form.resize(640, 480);
    QCoreApplication::processEvents();
    const QFontMetrics metrics(form.SBar1->font());
    for (int panel = 0; panel <= gui::TStatusBar::kLastPanel; ++panel) {
      const QString text = form.SBar1->PanelText(gui::TStatusPanel(panel));
      EXPECT_LE(metrics.horizontalAdvance(text), form.SBar1->CellWidth(panel) - 6) << text.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JxlWindowJpegSource,
    ::testing::Values(TJpegCase{"Unchanged", [](TForm1&) {}, true},
                      TJpegCase{"Mirrored", [](TForm1& f) { f.Commands->Mirrorhorizontally1->trigger(); }, false},
                      TJpegCase{"MirroredAndUndone",
                                [](TForm1& f) {
                                  f.Commands->Mirrorhorizontally1->trigger();
                                  f.Commands->Undo1->trigger();
                                },
                                false},
                      TJpegCase{"Pasted",
                                [](TForm1& f) { f.PastePicture(MakePhotoLike(48, 32)); }, false},
                      TJpegCase{"SettingOff",
                                [](TForm1& f) { JxlPalette(f).Editor->LosslessJpegCheck->setChecked(false); },
                                false}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace plumvex::test
