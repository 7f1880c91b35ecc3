/*
 * Builds the JXL editor and hosts it on the JXL palette. The editor is made of two MakeNumberRow
 * rows (quality and effort), two lossless check boxes, the keep-metadata and keep-transparency
 * pair, and the size-limit row. Positions and several object names are chosen per place through
 * At; on the batch panel the check boxes get a Jxl prefix. ShowChosen pushes back only the
 * quality.
 */
#include "gui/palettes/jxl_palette.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

#include "gui/palettes/spin_edit.h"
#include "gui/palettes/target_size_box.h"
#include "gui/platform/core_text.h"

namespace plumvex {
using gui::UiText;

TJxlEditor::TJxlEditor(QWidget* area, TEditorPlace place) : TSettingsEditor(TOutputFormat::JXL, area, place) {
  const TIntField& quality = IntFieldOf(&TCompressionSettings::JXL_quality);
  const TIntField& effort = IntFieldOf(&TCompressionSettings::JXL_effort);
  // Four check rows where the other web formats have three: on the batch
  // panel the rows stand a little closer, so that the target row still fits.
  const int top = At(23, 5);
  const int step = At(22, 15);
  // Worked numbers: the four check rows fall at y 172, 194, 216 and 238 on the palette, and at
  // 141, 156, 171 and 186 on the batch panel.
  const int checks = At(172, 141);

  const TNumberRow q = MakeNumberRow(top, "Quality", "QualityLowLabel", "QualityHighLabel",
                                     UiText("Palette", "JXL quality:"), quality, UiText("Palette", "low"),
                                     UiText("Palette", "high"), At(40, 50), false);
  QualityLabel = q.Label, QualityEdit = q.Box, QualityBar = q.Bar, QualityLowLabel = q.Low, QualityHighLabel = q.High;
  // The effort row starts 74 pixels below quality on the palette (y 97) and 70 pixels below it on
  // the batch panel (y 75).
  const TNumberRow e = MakeNumberRow(top + At(74, 70), "Effort", "EffortFastLabel", "EffortSmallLabel",
                                     UiText("Palette", "Effort:"), effort, UiText("Palette", "faster"),
                                     UiText("Palette", "smaller"), 50, true);
  EffortLabel = e.Label, EffortEdit = e.Box, EffortBar = e.Bar, EffortFastLabel = e.Low, EffortSmallLabel = e.High;

  LosslessCheck = MakeCheck(At("LosslessCheck", "JxlLosslessCheck"), {8, checks, At(138, 141), 18},
                            UiText("Palette", "Lossless"), &TCompressionSettings::JXL_lossless, true);
  LosslessJpegCheck =
      MakeCheck(At("LosslessJpegCheck", "JxlLosslessJpegCheck"), {8, checks + step, At(138, 141), 18},
                UiText("Palette", "Lossless JPEG recompression"), &TCompressionSettings::JXL_lossless_JPEG, true);
  // The tooltip spells out when the JPEG recompression applies, since the check box caption alone
  // does not say.
  LosslessJpegCheck->setToolTip(
      UiText("Palette",
             "A JPEG picture that is not mirrored, turned, resized or pasted over is recompressed from its own "
             "data: the JXL file is smaller and gives back the very JPEG file."));
  MakeKeepChecks(At("KeepMetadata", "JxlKeepMetadata"), checks + 2 * step, At("KeepAlpha", "JxlKeepAlpha"),
                 checks + 3 * step);
  // On the palette, the last check row ends at 238 + 18 = 256, just above this row.
  MakeTargetSize(260);
}

// Only quality is restored, because it is the value a size search leaves to show.
void TJxlEditor::ShowChosen(const TCompressionSettings& chosen) { QualityEdit->SetValue(chosen.JXL_quality); }

TJxlPalette::TJxlPalette(QWidget* parent)
    : TSettingsPalette(TOutputFormat::JXL, QSize(150, 377), QStringLiteral("PanelJxl"),
                       {"ImageEnView8", "TabSheet8"}, parent) {
  setObjectName(QStringLiteral("JxlPalette"));
  Editor = new TJxlEditor(Body(), TEditorPlace::Palette);
  // The palette rows sit at y 286, 314 and 344 of the 377-pixel-high window.
  Attach(Editor, {"AutoCreateCheck", 286, "CreateButton", 314, "SaveButton", 344});
}

}  // namespace plumvex
