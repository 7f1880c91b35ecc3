/*
 * Builds the WEBP settings editor and the palette window that holds one. MakeNumberRow creates the
 * quality row and the effort row, each with a caption, a number box, a track bar and labels for
 * both ends. Below them come the lossless box, the metadata and alpha boxes, and the size target.
 * ShowChosen restores only the quality.
 */
#include "gui/palettes/webp_palette.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

#include "gui/palettes/spin_edit.h"
#include "gui/palettes/target_size_box.h"
#include "gui/platform/core_text.h"

namespace plumvex {
using gui::UiText;

TWebpEditor::TWebpEditor(QWidget* area, TEditorPlace place) : TSettingsEditor(TOutputFormat::WEBP, area, place) {
  const TIntField& quality = IntFieldOf(&TCompressionSettings::WEBP_quality);
  const TIntField& effort = IntFieldOf(&TCompressionSettings::WEBP_effort);
  // Both rows are placed from this one top value: the effort row starts 74 units below the quality
  // row.
  const int top = At(23, 7);

  const TNumberRow q = MakeNumberRow(top, "Quality", "QualityLowLabel", "QualityHighLabel",
                                     UiText("Palette", "WEBP quality:"),
                                     quality, UiText("Palette", "low"), UiText("Palette", "high"), At(40, 50), false);
  // These members only name the controls the row created, so code can reach each of them directly.
  QualityLabel = q.Label, QualityEdit = q.Box, QualityBar = q.Bar, QualityLowLabel = q.Low, QualityHighLabel = q.High;
  // libwebp's methods are few: one step per method.
  const TNumberRow e = MakeNumberRow(top + 74, "Effort", "EffortFastLabel", "EffortSmallLabel",
                                     UiText("Palette", "Effort:"),
                                     effort, UiText("Palette", "faster"), UiText("Palette", "smaller"), 50, true);
  EffortLabel = e.Label, EffortEdit = e.Box, EffortBar = e.Bar, EffortFastLabel = e.Low, EffortSmallLabel = e.High;

  // The batch panel's check rows are a little tighter, so that its target row fits below.
  LosslessCheck = MakeCheck(At("LosslessCheck", "WebpLosslessCheck"), {8, At(172, 148), At(138, 141), 18},
                            UiText("Palette", "Lossless compression"), &TCompressionSettings::WEBP_lossless, true);
  MakeKeepChecks(At("KeepMetadata", "WebpKeepMetadata"), At(194, 166), At("KeepAlpha", "WebpKeepAlpha"),
                 At(216, 184));
  MakeTargetSize(238);
}

// Only the quality follows the chosen settings; effort, lossless and the keep boxes stay as they
// are.
void TWebpEditor::ShowChosen(const TCompressionSettings& chosen) { QualityEdit->SetValue(chosen.WEBP_quality); }

TWebpPalette::TWebpPalette(QWidget* parent)
    : TSettingsPalette(TOutputFormat::WEBP, QSize(150, 355), QStringLiteral("PanelWebp"),
                       {"ImageEnView6", "TabSheet6"}, parent) {
  setObjectName(QStringLiteral("WebpPalette"));
  Editor = new TWebpEditor(Body(), TEditorPlace::Palette);
  Attach(Editor, {"AutoCreateCheck", 264, "CreateButton", 292, "SaveButton", 322});
}

}  // namespace plumvex
