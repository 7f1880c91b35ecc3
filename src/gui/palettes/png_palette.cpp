#include "gui/palettes/png_palette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "gui/palettes/color_selector.h"
#include "gui/palettes/target_size_box.h"
#include "gui/platform/core_text.h"

namespace plumvex {
using gui::UiText;

TPngEditor::TPngEditor(QWidget* area, TEditorPlace place) : TSettingsEditor(TOutputFormat::PNG, area, place) {
  const TColourRow colours =
      MakeColourRow("Label7", "ComBox2", {"RB11", "RB21", "RB31", "RB41", "RB51", "RB61", "RB71", "RB81"},
                    &TCompressionSettings::PNG_colors);
  Label7 = colours.Label;
  ComBox2 = colours.Combo;
  RB11 = colours.Radios[0], RB21 = colours.Radios[1], RB31 = colours.Radios[2], RB41 = colours.Radios[3];
  RB51 = colours.Radios[4], RB61 = colours.Radios[5], RB71 = colours.Radios[6], RB81 = colours.Radios[7];
  colors_ = colours.Selector;

  const int width = At(138, 141);
  Differing = MakeCheck(At("CheckBox1", "CheckBox7"), {8, At(126, 116), width, 18}, UiText("Palette", "Use differing"),
                        &TCompressionSettings::PNG_differing, true);
  Lossless = MakeCheck(At("CheckBox2", "CheckBox8"), {8, At(148, 138), width, 18},
                       UiText("Palette", "Lossless compression"), &TCompressionSettings::Losless_PNG, false);
  // Unlike the metadata, transparency shows in the window's results.
  KeepAlpha = MakeCheck(At("KeepAlpha", "PngKeepAlpha"), {8, At(170, 160), width, 18},
                        UiText("Palette", "Keep transparency"), &TCompressionSettings::Keep_alpha, true);
  // The result shows the smaller file, so a change re-creates it.
  Smallest = MakeCheck(At("Smallest", "PngSmallest"), {8, At(192, 181), width, 18},
                       UiText("Palette", "Smallest (slow)"), &TCompressionSettings::PNG_smallest, true);
  MakeTargetSize(216);
  // The rule runs before the change is announced, so that a re-creation
  // sees the controls as they will stay.
  connect(Lossless, &QCheckBox::toggled, this, [this] {
    ApplyRules();
    emit changed();
  });
  ApplyRules();
}

void TPngEditor::ApplyRules() {
  const bool reduced = !Lossless->isChecked();
  Label7->setEnabled(reduced);
  Differing->setEnabled(reduced);
  // A reduced PNG is composited over the background: only lossless keeps alpha.
  KeepAlpha->setEnabled(!reduced);
  // Zopfli only recompresses the lossless file.
  Smallest->setEnabled(!reduced);
  colors_->SetEnabled(reduced);
}

void TPngEditor::ShowChosen(const TCompressionSettings& chosen) {
  // A lossless PNG has nothing to choose; the colour controls stay as they are.
  if (!chosen.Losless_PNG)
    colors_->LoadIndex(chosen.PNG_colors, IntFieldOf(&TCompressionSettings::PNG_colors).Default);
}

TForm8::TForm8(QWidget* parent)
    : TSettingsPalette(TOutputFormat::PNG, QSize(150, 350), QStringLiteral("Panel9"), {"ImageEnView4", "TabSheet4"},
                       parent) {
  setObjectName(QStringLiteral("Form8"));
  Editor = new TPngEditor(Body(), TEditorPlace::Palette);
  Attach(Editor, {"CheckBox6", 250, "Button14", 284, "Button17", 314});
}

}  // namespace plumvex
