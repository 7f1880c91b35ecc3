#include "gui/palettes/webp_palette.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "gui/palettes/spin_edit.h"
#include "gui/palettes/target_size_box.h"
#include "gui/palettes/track_bar.h"

namespace plumvex {

TWebpPalette::TWebpPalette(QWidget* parent)
    : TSettingsPalette(QStringLiteral(" WEBP settings"), QSize(150, 355), QStringLiteral("PanelWebp"),
                       {"ImageEnView6", "TabSheet6"}, parent) {
  setObjectName(QStringLiteral("WebpPalette"));
  const TIntField& quality = IntFieldOf(&TCompressionSettings::WEBP_quality);
  const TIntField& effort = IntFieldOf(&TCompressionSettings::WEBP_effort);

  MakeSliderRow({QualityLabel, QualityEdit, QualityBar, QualityLowLabel, QualityHighLabel}, 23,
                "Quality", QStringLiteral("WEBP quality:"), quality, "QualityLowLabel",
                QStringLiteral("low"), "QualityHighLabel", QStringLiteral("high"), 40, false);
  // libwebp's methods are few: one step per method.
  MakeSliderRow({EffortLabel, EffortEdit, EffortBar, EffortFastLabel, EffortSmallLabel}, 97, "Effort",
                QStringLiteral("Effort:"), effort, "EffortFastLabel", QStringLiteral("faster"),
                "EffortSmallLabel", QStringLiteral("smaller"), 50, true);

  LosslessCheck = Make<QCheckBox>("LosslessCheck", {8, 172, 138, 18}, QStringLiteral("Lossless compression"));
  LosslessCheck->setChecked(BoolDefaultOf(&TCompressionSettings::WEBP_lossless));
  connect(LosslessCheck, &QCheckBox::toggled, this, [this] { Schedule(); });
  AddDragSurfaces({LosslessCheck});

  MakeWebFormatRows({KeepMetadata, KeepAlpha, AutoCreateCheck, CreateButton, SaveButton}, QStringLiteral("WEBP"),
                    BoolDefaultOf(&TCompressionSettings::Create_WEBP));
}

bool TWebpPalette::AutoCreate() const { return AutoCreateCheck->isChecked(); }

void TWebpPalette::LoadSettings(const TCompressionSettings& s) {
  AutoCreateCheck->setChecked(s.Create_WEBP);
  QualityEdit->SetValue(s.WEBP_quality);
  EffortEdit->SetValue(s.WEBP_effort);
  LosslessCheck->setChecked(s.WEBP_lossless);
  KeepMetadata->setChecked(s.Keep_metadata);
  KeepAlpha->setChecked(s.Keep_alpha);
  TargetSize->SetValue(s.Targets.WEBP);
}

void TWebpPalette::StoreSettings(TCompressionSettings& s) const {
  ReadPipelineSettings(s);
  s.Create_WEBP = AutoCreateCheck->isChecked();
}

void TWebpPalette::ReadPipelineSettings(TCompressionSettings& s) const {
  s.WEBP_quality = QualityEdit->Value();
  s.WEBP_effort = EffortEdit->Value();
  s.WEBP_lossless = LosslessCheck->isChecked();
  s.Keep_metadata = KeepMetadata->isChecked();
  s.Keep_alpha = KeepAlpha->isChecked();
  s.Targets.WEBP = TargetSize->Value();
}

void TWebpPalette::ApplyChosenSettings(const TCompressionSettings& chosen) {
  QualityEdit->SetValue(chosen.WEBP_quality);
}

}  // namespace plumvex
