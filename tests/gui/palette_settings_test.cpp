// Start values, values written back, the linked controls and the enabling
// rules of the settings palettes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include "gui/palettes/gif_palette.h"
#include "gui/palettes/jpg_palette.h"
#include "gui/palettes/png_palette.h"
#include "gui/palettes/spin_edit.h"
#include "gui/palettes/tif_palette.h"
#include "gui/palettes/avif_palette.h"
#include "gui/palettes/webp_palette.h"

namespace plumvex {
namespace {

// Every field away from its default, inside its range.
TCompressionSettings NonDefaultSettings() {
  TCompressionSettings s;
  s.JPG_quality = 33;
  s.JPG_smooth = 0;
  s.Progressive_JPG = false;
  s.Create_JPG = false;
  s.GIF_colors = 4;
  s.GIF_differing = true;
  s.Transparent_GIF = true;
  s.Interlaced_GIF = true;
  s.Create_GIF = false;
  s.PNG_colors = 1;
  s.PNG_differing = true;
  s.Losless_PNG = false;
  s.PNG_smallest = true;
  s.Create_PNG = false;
  s.TIF_compression = tcCcittG3_2D;
  s.TIF_bw = true;
  s.TIF_xdpi = 72;
  s.TIF_ydpi = 9600;
  s.Create_TIF = false;
  s.WEBP_quality = 0;
  s.WEBP_lossless = true;
  s.WEBP_effort = 6;
  s.Create_WEBP = false;
  s.AVIF_quality = 100;
  s.AVIF_speed = 0;
  s.AVIF_chroma = acChroma444;
  s.Create_AVIF = false;
  s.Keep_metadata = false;
  // A different limit per format, so that a palette storing another's shows.
  s.Targets.JPG = {true, 150 * 1024};
  s.Targets.GIF = {false, 33 * 1024};
  s.Targets.PNG = {true, 1024};
  s.Targets.TIF = {true, 4096 * 1024};
  s.Targets.WEBP = {true, 70 * 1024};
  s.Targets.AVIF = {false, 9 * 1024};
  return s;
}

// Guards against a field that the settings file loses on its way through a
// palette (wrong control, wrong direction, a swapped pair).
TEST(PaletteSettings, EveryFieldSurvivesLoadAndStore) {
  const TCompressionSettings start = NonDefaultSettings();
  TForm5 jpg;
  TForm7 gif;
  TForm8 png;
  TForm9 tif;
  TWebpPalette webp;
  TAvifPalette avif;
  TCompressionSettings stored;
  for (TSettingsPalette* p : std::initializer_list<TSettingsPalette*>{&jpg, &gif, &png, &tif, &webp, &avif}) {
    p->LoadSettings(start);
    p->StoreSettings(stored);
  }
  EXPECT_EQ(stored, start);

  // The pipelines see the same values, and the auto-create flags stay theirs.
  TCompressionSettings live;
  for (TSettingsPalette* p : std::initializer_list<TSettingsPalette*>{&jpg, &gif, &png, &tif, &webp, &avif})
    p->ReadPipelineSettings(live);
  TCompressionSettings expected = start;
  expected.Create_JPG = expected.Create_GIF = expected.Create_PNG = expected.Create_TIF = true;
  expected.Create_WEBP = expected.Create_AVIF = true;
  EXPECT_EQ(live, expected);
}

// Guards against palettes that start from numbers of their own instead of the
// settings record's defaults.
TEST(PaletteSettings, UntouchedPalettesStoreTheDefaultsExceptTheComboIndexes) {
  TForm5 jpg;
  TForm7 gif;
  TForm8 png;
  TForm9 tif;
  TWebpPalette webp;
  TAvifPalette avif;
  TCompressionSettings live;
  for (TSettingsPalette* p : std::initializer_list<TSettingsPalette*>{&jpg, &gif, &png, &tif, &webp, &avif})
    p->ReadPipelineSettings(live);
  EXPECT_EQ(live, TCompressionSettings{});
  // The combo boxes have no selection until start values are applied.
  EXPECT_EQ(gif.Editor->ComBox1->currentIndex(), -1);
  EXPECT_TRUE(gif.Editor->RB8->isChecked());
  EXPECT_EQ(png.Editor->ComBox2->currentIndex(), -1);
  EXPECT_TRUE(png.Editor->RB81->isChecked());
}

struct TColorStartCase {
  int Stored;          // GIF_colors in the settings file
  int ComboIndex;      // what the combo box shows, -1 none
  int CheckedRadio;    // what the pipeline reads
  int WrittenBack;     // what the next closing writes
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TColorStartCase& c, std::ostream* os) {
  *os << "Stored=" << ::testing::PrintToString(c.Stored) << " ComboIndex=" << ::testing::PrintToString(c.ComboIndex) << " CheckedRadio=" << ::testing::PrintToString(c.CheckedRadio) << " WrittenBack=" << ::testing::PrintToString(c.WrittenBack);
}


class GifColorStart : public ::testing::TestWithParam<TColorStartCase> {};

// Guards against a settings-file colour index that crashes the palette or
// unsettles the radio buttons: negative means 256 colours, one the combo box
// refuses leaves it without selection and the buttons as they were.
TEST_P(GifColorStart, FixesUpTheStoredIndex) {
  const TColorStartCase& c = GetParam();
  TForm7 gif;
  TForm8 png;
  TCompressionSettings s;
  s.GIF_colors = s.PNG_colors = c.Stored;
  gif.LoadSettings(s);
  png.LoadSettings(s);
  TCompressionSettings live, stored;
  gif.ReadPipelineSettings(live);
  png.ReadPipelineSettings(live);
  gif.StoreSettings(stored);
  png.StoreSettings(stored);

  EXPECT_EQ(gif.Editor->ComBox1->currentIndex(), c.ComboIndex);
  EXPECT_EQ(png.Editor->ComBox2->currentIndex(), c.ComboIndex);
  EXPECT_EQ(live.GIF_colors, c.CheckedRadio);
  EXPECT_EQ(live.PNG_colors, c.CheckedRadio);
  EXPECT_EQ(stored.GIF_colors, c.WrittenBack);
  EXPECT_EQ(stored.PNG_colors, c.WrittenBack);
}

INSTANTIATE_TEST_SUITE_P(StoredIndexes, GifColorStart,
                         ::testing::Values(TColorStartCase{-1, 7, 7, 7}, TColorStartCase{-3, 7, 7, 7},
                                           TColorStartCase{0, 0, 0, 0}, TColorStartCase{5, 5, 5, 5},
                                           TColorStartCase{12, -1, 7, -1}, TColorStartCase{8, -1, 7, -1}));

// Guards against an out-of-range scheme unchecking every button, and against a
// CCITT scheme surviving a start without black-and-white.
TEST(PaletteSettings, TifSchemeStartValues) {
  struct {
    int Stored;
    bool Bw;
    QRadioButton* TTifEditor::*Checked;
    int WrittenBack;
  } const cases[] = {
      {9, true, &TTifEditor::RadioButton2, 2},
      {0, true, &TTifEditor::RadioButton2, 2},
      {5, false, &TTifEditor::RadioButton1, 1},
      {5, true, &TTifEditor::RadioButton5, 5},
  };
  for (const auto& c : cases) {
    TForm9 tif;
    TCompressionSettings s;
    s.TIF_compression = c.Stored;
    s.TIF_bw = c.Bw;
    tif.LoadSettings(s);
    EXPECT_TRUE((tif.Editor->*c.Checked)->isChecked()) << c.Stored;
    EXPECT_EQ(tif.Editor->RadioButton5->isEnabled(), c.Bw);
    TCompressionSettings stored;
    tif.StoreSettings(stored);
    EXPECT_EQ(stored.TIF_compression, c.WrittenBack) << c.Stored;
  }
}

// Guards against the lossless switch losing the colour choice it disables,
// or "Smallest (slow)" being usable where it changes nothing.
TEST(PaletteSettings, LosslessDisablesColourControlsAndKeepsTheirValues) {
  TForm8 png;
  TCompressionSettings s;
  s.Losless_PNG = false;
  s.PNG_colors = 2;
  s.PNG_differing = true;
  s.PNG_smallest = true;
  png.LoadSettings(s);
  EXPECT_FALSE(png.Editor->Smallest->isEnabled());
  QWidget* colourControls[] = {png.Editor->Label7, png.Editor->ComBox2, png.Editor->Differing, png.Editor->RB11, png.Editor->RB21, png.Editor->RB31,
                               png.Editor->RB41,   png.Editor->RB51,    png.Editor->RB61,      png.Editor->RB71, png.Editor->RB81};
  for (QWidget* w : colourControls) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

  png.Editor->Lossless->click();
  for (QWidget* w : colourControls) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(png.Editor->ComBox2->currentIndex(), 2);
  EXPECT_TRUE(png.Editor->RB31->isChecked());
  EXPECT_TRUE(png.Editor->Differing->isChecked());
  EXPECT_TRUE(png.Editor->Smallest->isEnabled());
  EXPECT_TRUE(png.Editor->Smallest->isChecked());

  png.Editor->Lossless->click();
  EXPECT_FALSE(png.Editor->Smallest->isEnabled());
  EXPECT_TRUE(png.Editor->Smallest->isChecked());
  for (QWidget* w : colourControls) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(png.Editor->ComBox2->currentIndex(), 2);
  EXPECT_TRUE(png.Editor->RB31->isChecked());
}

// Guards against a CCITT scheme (which needs a black-and-white picture) being
// left selected when the conversion is switched off.
TEST(PaletteSettings, LeavingBlackWhiteDropsCcittScheme) {
  TForm9 tif;
  tif.Editor->RadioButton5->click();
  tif.Editor->BlackWhite->click();
  EXPECT_TRUE(tif.Editor->RadioButton1->isChecked());
  for (QRadioButton* r : {tif.Editor->RadioButton3, tif.Editor->RadioButton4, tif.Editor->RadioButton5}) EXPECT_FALSE(r->isEnabled());
  EXPECT_TRUE(tif.Editor->RadioButton2->isEnabled());

  tif.Editor->BlackWhite->click();
  for (QRadioButton* r : {tif.Editor->RadioButton3, tif.Editor->RadioButton4, tif.Editor->RadioButton5}) EXPECT_TRUE(r->isEnabled());
  EXPECT_TRUE(tif.Editor->RadioButton1->isChecked());
}

// Guards against the combo box and the radio buttons drifting apart.
TEST(PaletteSettings, ComboAndRadioButtonsNameTheSameCount) {
  TForm7 gif;
  gif.Editor->RB3->click();
  EXPECT_EQ(gif.Editor->ComBox1->currentIndex(), 2);
  gif.Editor->ComBox1->setCurrentIndex(6);
  EXPECT_TRUE(gif.Editor->RB7->isChecked());
  EXPECT_FALSE(gif.Editor->RB3->isChecked());
  EXPECT_EQ(gif.Editor->ComBox1->itemText(0).toStdString(), "2 colors");
  EXPECT_EQ(gif.Editor->ComBox1->itemText(7).toStdString(), "256 colors");
  EXPECT_EQ(gif.Editor->RB8->text().toStdString(), "256");
}

// Guards against a linked pair that disagrees, or that keeps a track bar
// position below the quality box's minimum.
TEST(PaletteSettings, TrackBarAndBoxSettleOnTheSameNumber) {
  TForm5 jpg;
  jpg.Editor->TBar1->setValue(0);
  EXPECT_EQ(jpg.Editor->SEdit1->Value(), 1);
  EXPECT_EQ(jpg.Editor->TBar1->value(), 1);
  jpg.Editor->SEdit2->SetValue(64);
  EXPECT_EQ(jpg.Editor->TBar2->value(), 64);
  jpg.Editor->SEdit1->SetValue(500);
  EXPECT_EQ(jpg.Editor->SEdit1->Value(), 100);
  EXPECT_EQ(jpg.Editor->TBar1->value(), 100);
}

}  // namespace
}  // namespace plumvex
