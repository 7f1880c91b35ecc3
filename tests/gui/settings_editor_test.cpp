// The settings editors: one per format, built from the format's row on a
// palette and on a batch panel, each place with the object names it has
// always had.
#include <gtest/gtest.h>

#include <QFrame>
#include <memory>
#include <string>
#include <vector>

#include "gui/palettes/format_palettes.h"
#include "gui/palettes/palette_base.h"
#include "gui/palettes/target_size_box.h"

namespace plumvex {
namespace {

// Guards against a row out of the table's order, and a row that makes
// another format's palette or editor.
TEST(FormatPalettes, EveryFormatMakesItsOwnPaletteAndEditor) {
  // Walks the format table in its own order: row i must name kOutputFormats[i], so a row moved out
  // of place fails on the first comparison, and each row must then make a palette and an editor
  // that report that same format.
  for (std::size_t i = 0; i < kOutputFormats.size(); ++i) {
    const TFormatPaletteRow& row = PaletteRowOf(kOutputFormats[i]);
    EXPECT_EQ(row.Format, kOutputFormats[i]);
    // The palette is made without a parent and held by the unique_ptr, so it is deleted at the end
    // of each pass, before the next row's palette is made.
    const std::unique_ptr<TSettingsPalette> palette(row.MakePalette(nullptr));
    EXPECT_EQ(palette->SettingsEditor()->Format(), row.Format);
    EXPECT_EQ(palette->SettingsEditor()->Place(), TEditorPlace::Palette);
    // The frame stands in for a batch panel and lives only for this pass, so the editor pointer
    // below is used only inside it.
    QFrame panel;
    // 153 by 228 is the panel size the limit row must fit in; the same size is used for the batch
    // panel in the object-names test.
    panel.resize(153, 228);
    const TSettingsEditor* editor = row.MakeEditor(&panel, TEditorPlace::BatchPanel);
    EXPECT_EQ(editor->Format(), row.Format);
    // ASSERT rather than EXPECT, so a missing limit row ends the test before the geometry checks
    // dereference it.
    ASSERT_NE(editor->TargetSize, nullptr);
    // The limit row stands inside the panel.
    EXPECT_LE(editor->TargetSize->geometry().right(), panel.width());
    // QRect::bottom() is the last pixel row, top plus height minus one, so a row 20 high placed at
    // y 200 gives 219, which is inside 228.
    EXPECT_LE(editor->TargetSize->geometry().bottom(), panel.height());
  }
}

// One place of one format and the object names that must be found somewhere below that place's
// host widget.
struct TNamesCase {
  const char* Name;
  TOutputFormat Format;
  TEditorPlace Place;
  std::vector<const char*> ObjectNames;
};
// Prints only the name, which the generator below also uses as the test name.
void PrintTo(const TNamesCase& c, std::ostream* os) { *os << c.Name; }

class EditorObjectNames : public ::testing::TestWithParam<TNamesCase> {};

// Guards against a control renamed on one of its places: the help, the
// tests and the settings of each place find the controls by these names.
TEST_P(EditorObjectNames, EachPlaceKeepsItsNames) {
  const TNamesCase& c = GetParam();
  const TFormatPaletteRow& row = PaletteRowOf(c.Format);
  // The host owns whichever widget is built, so the palette, or the frame with its editor, is
  // freed when the test ends.
  std::unique_ptr<QWidget> host;
  if (c.Place == TEditorPlace::Palette) {
    host.reset(row.MakePalette(nullptr));
  } else {
    host = std::make_unique<QFrame>();
    // The frame carries the row's batch panel name, so the editor is built on a parent named as
    // the real panel would be.
    host->setObjectName(QString::fromLatin1(row.BatchPanelName));
    host->resize(153, 228);
    row.MakeEditor(host.get(), TEditorPlace::BatchPanel);
  }
  // findChild searches all descendants by default, so names on nested panels count too; a missing
  // name is reported on its own line.
  for (const char* name : c.ObjectNames)
    EXPECT_NE(host->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

// The generator turns each case's Name into the test name, so every Name must be unique and made
// only of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Places, EditorObjectNames,
    ::testing::Values(
        TNamesCase{"JpgPalette", TOutputFormat::JPG, TEditorPlace::Palette,
                   {"Panel7", "Label1", "SEdit1", "TBar1", "SEdit2", "TBar2", "CBox2", "KeepMetadata", "CheckBox4",
                    "Button13", "Button12"}},
        TNamesCase{"JpgPanel", TOutputFormat::JPG, TEditorPlace::BatchPanel,
                   {"Label1", "SEdit1", "TBar1", "SEdit2", "TBar2", "CBox2", "KeepMetadata"}},
        TNamesCase{"GifPalette", TOutputFormat::GIF, TEditorPlace::Palette,
                   {"Panel8", "Label5", "ComBox1", "RB1", "RB8", "CBox3", "CBox1_1", "CBox4_1", "CheckBox5", "Button15",
                    "Button16", "Panel11"}},
        TNamesCase{"GifPanel", TOutputFormat::GIF, TEditorPlace::BatchPanel,
                   {"Label5", "ComBox1", "RB1", "RB8", "CBox3", "CBox1_1", "CBox4_1"}},
        TNamesCase{"PngPalette", TOutputFormat::PNG, TEditorPlace::Palette,
                   {"Panel9", "Label7", "ComBox2", "RB11", "RB81", "CheckBox1", "CheckBox2", "KeepAlpha", "Smallest", "CheckBox6",
                    "Button14", "Button17"}},
        TNamesCase{"PngPanel", TOutputFormat::PNG, TEditorPlace::BatchPanel,
                   {"Label7", "ComBox2", "RB11", "RB81", "CheckBox7", "CheckBox8", "PngKeepAlpha", "PngSmallest"}},
        TNamesCase{"TifPalette", TOutputFormat::TIF, TEditorPlace::Palette,
                   {"Panel10", "Label10", "RadioButton1", "RadioButton5", "CheckBox3", "SpinEdit1", "SpinEdit2",
                    "CheckBox7", "Button18", "Button19"}},
        TNamesCase{"TifPanel", TOutputFormat::TIF, TEditorPlace::BatchPanel,
                   {"Label10", "RadioButton1", "RadioButton5", "CheckBox10", "SpinEdit1", "SpinEdit2"}},
        TNamesCase{"WebpPalette", TOutputFormat::WEBP, TEditorPlace::Palette,
                   {"PanelWebp", "QualityLabel", "QualityEdit", "QualityBar", "EffortEdit", "EffortBar",
                    "LosslessCheck", "KeepMetadata", "KeepAlpha", "AutoCreateCheck", "CreateButton", "SaveButton"}},
        TNamesCase{"WebpPanel", TOutputFormat::WEBP, TEditorPlace::BatchPanel,
                   {"WebpQualityEdit", "WebpQualityBar", "WebpEffortEdit", "WebpEffortBar", "WebpLosslessCheck",
                    "WebpKeepMetadata", "WebpKeepAlpha"}},
        TNamesCase{"AvifPalette", TOutputFormat::AVIF, TEditorPlace::Palette,
                   {"PanelAvif", "QualityLabel", "QualityEdit", "SpeedEdit", "SpeedBar", "ChromaLabel", "Chroma420",
                    "Chroma444", "KeepMetadata", "KeepAlpha", "AutoCreateCheck", "CreateButton", "SaveButton"}},
        TNamesCase{"AvifPanel", TOutputFormat::AVIF, TEditorPlace::BatchPanel,
                   {"AvifQualityEdit", "AvifQualityBar", "AvifSpeedEdit", "AvifSpeedBar", "AvifChroma420",
                    "AvifChroma444", "AvifKeepMetadata", "AvifKeepAlpha"}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace plumvex
