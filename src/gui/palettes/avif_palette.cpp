/*
 * Builds the AVIF settings editor and the palette window that hosts it. The editor has a quality
 * row and a speed row with a slider, an entry box and end labels, a 4:2:0 / 4:4:4 chroma choice
 * bound to AVIF_chroma, keep-metadata and keep-alpha checks, and a target-size row. Field limits
 * and defaults come from IntFieldOf, and the chroma buttons report each switch through changed().
 * The palette creates the editor inside its body and then attaches the auto-create check and the
 * create and save buttons below it.
 */
#include "gui/palettes/avif_palette.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <initializer_list>

#include "gui/palettes/spin_edit.h"
#include "gui/palettes/target_size_box.h"
#include "gui/platform/core_text.h"

namespace plumvex {
using gui::UiText;

TAvifEditor::TAvifEditor(QWidget* area, TEditorPlace place) : TSettingsEditor(TOutputFormat::AVIF, area, place) {
  const TIntField& quality = IntFieldOf(&TCompressionSettings::AVIF_quality);
  const TIntField& speed = IntFieldOf(&TCompressionSettings::AVIF_speed);
  const int top = At(23, 7);

  const TNumberRow q = MakeNumberRow(top, "Quality", "QualityLowLabel", "QualityHighLabel",
                                     UiText("Palette", "AVIF quality:"),
                                     quality, UiText("Palette", "low"), UiText("Palette", "high"), At(40, 50), false);
  // Comma expressions copy each widget of the returned row into the editor's own members.
  QualityLabel = q.Label, QualityEdit = q.Box, QualityBar = q.Bar, QualityLowLabel = q.Low, QualityHighLabel = q.High;
  // The speed row sits 74 pixels below the quality row.
  const TNumberRow sp = MakeNumberRow(top + 74, "Speed", "SpeedSlowLabel", "SpeedFastLabel",
                                      UiText("Palette", "Speed:"), speed,
                                      At(UiText("Palette", "very slow"), UiText("Palette", "slower")),
                                      UiText("Palette", "faster"), At(60, 50), true);
  SpeedLabel = sp.Label, SpeedEdit = sp.Box, SpeedBar = sp.Bar, SpeedSlowLabel = sp.Low, SpeedFastLabel = sp.High;
  // The encoder's low speeds cost many times the time for a few per cent of
  // the file; a user who tries 0 should know what to expect.
  const QString speedTip = UiText(
      "Palette",
      "Speeds below 6 make slightly smaller files but take many times longer: "
      "seconds to minutes for a photo. 9 is quick and rarely larger.");
  // The tip goes on the label, box, bar and slow end only; the fast-end label stays without it.
  for (QWidget* w : std::initializer_list<QWidget*>{SpeedLabel, SpeedEdit, SpeedBar, SpeedSlowLabel})
    w->setToolTip(speedTip);

  ChromaLabel = Make<QLabel>(At("ChromaLabel", ""), {8, At(172, 149), 46, 16}, UiText("Palette", "Chroma:"));
  Chroma420 = Make<QRadioButton>(At("Chroma420", "AvifChroma420"), {At(54, 56), At(171, 148), 46, 18},
                                 QStringLiteral("4:2:0"));
  Chroma444 = Make<QRadioButton>(At("Chroma444", "AvifChroma444"), {At(100, 102), At(171, 148), At(46, 48), 18},
                                 QStringLiteral("4:4:4"));
  // The starting choice follows the field's default: 4:4:4 only when the default equals
  // acChroma444, anything else starts at 4:2:0.
  const bool full = IntFieldOf(&TCompressionSettings::AVIF_chroma).Default == acChroma444;
  (full ? Chroma444 : Chroma420)->setChecked(true);
  // Any other number (only a settings file can hold one) leaves the choice as it is.
  Bind({Chroma420, Chroma444}, &TCompressionSettings::AVIF_chroma, acChroma420);
  // Checking one radio button unchecks the other: react to the one turned on only.
  for (QRadioButton* r : {Chroma420, Chroma444})
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      // A switch toggles both buttons, so this yields one changed() per switch rather than two.
      if (on) emit changed();
    });
  DragSurfaces.insert(DragSurfaces.end(), {ChromaLabel, Chroma420, Chroma444});

  MakeKeepChecks(At("KeepMetadata", "AvifKeepMetadata"), At(194, 166), At("KeepAlpha", "AvifKeepAlpha"),
                 At(216, 184));
  // Target size goes below the keep checks.
  MakeTargetSize(238);
}

// Only the quality box is updated from the chosen settings; speed and chroma keep their values.
void TAvifEditor::ShowChosen(const TCompressionSettings& chosen) { QualityEdit->SetValue(chosen.AVIF_quality); }

// Fixed palette size of 150 by 355.
TAvifPalette::TAvifPalette(QWidget* parent)
    : TSettingsPalette(TOutputFormat::AVIF, QSize(150, 355), QStringLiteral("PanelAvif"),
                       {"ImageEnView7", "TabSheet7"}, parent) {
  setObjectName(QStringLiteral("AvifPalette"));
  Editor = new TAvifEditor(Body(), TEditorPlace::Palette);
  // The numbers 264, 292 and 322 follow the target-size row placed at 238.
  Attach(Editor, {"AutoCreateCheck", 264, "CreateButton", 292, "SaveButton", 322});
}

}  // namespace plumvex
