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
    : TSettingsPalette(QStringLiteral(" WEBP settings"), QSize(150, 333), QStringLiteral("PanelWebp"),
                       {"ImageEnView6", "TabSheet6"}, parent) {
  setObjectName(QStringLiteral("WebpPalette"));
  const TIntField& quality = IntFieldOf(&TCompressionSettings::WEBP_quality);
  const TIntField& effort = IntFieldOf(&TCompressionSettings::WEBP_effort);

  QualityLabel = Make<QLabel>("QualityLabel", {8, 26, 76, 16}, QStringLiteral("WEBP quality:"));
  QualityEdit = Make<TSpinEdit>("QualityEdit", {88, 23, 46, 21}, quality.Min, quality.Max, quality.Default);
  QualityBar = Make<QSlider>("QualityBar", {6, 48, 138, 26}, Qt::Horizontal);
  SetUpTrackBar(QualityBar, quality.Default);
  QualityLowLabel = Make<QLabel>("QualityLowLabel", {10, 74, 40, 14}, QStringLiteral("low"));
  QualityHighLabel = Make<QLabel>("QualityHighLabel", {100, 74, 40, 14}, QStringLiteral("high"));
  QualityHighLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  EffortLabel = Make<QLabel>("EffortLabel", {8, 100, 76, 16}, QStringLiteral("Effort:"));
  EffortEdit = Make<TSpinEdit>("EffortEdit", {88, 97, 46, 21}, effort.Min, effort.Max, effort.Default);
  EffortBar = Make<QSlider>("EffortBar", {6, 122, 138, 26}, Qt::Horizontal);
  SetUpTrackBar(EffortBar, effort.Default);
  // libwebp's methods are few: one step per method.
  EffortBar->setRange(effort.Min, effort.Max);
  EffortBar->setPageStep(1);
  EffortBar->setTickInterval(1);
  EffortBar->setValue(effort.Default);
  EffortFastLabel = Make<QLabel>("EffortFastLabel", {10, 148, 50, 14}, QStringLiteral("faster"));
  EffortSmallLabel = Make<QLabel>("EffortSmallLabel", {90, 148, 50, 14}, QStringLiteral("smaller"));
  EffortSmallLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  LosslessCheck = Make<QCheckBox>("LosslessCheck", {8, 172, 138, 18}, QStringLiteral("Lossless compression"));
  LosslessCheck->setChecked(BoolDefaultOf(&TCompressionSettings::WEBP_lossless));
  KeepMetadata = Make<QCheckBox>("KeepMetadata", {8, 194, 138, 18}, QStringLiteral("Keep metadata"));
  KeepMetadata->setChecked(BoolDefaultOf(&TCompressionSettings::Keep_metadata));
  MakeTargetSize(216);
  AutoCreateCheck =
      Make<QCheckBox>("AutoCreateCheck", {8, 242, 138, 18}, QStringLiteral("Automatically create WEBP"));
  AutoCreateCheck->setChecked(BoolDefaultOf(&TCompressionSettings::Create_WEBP));
  CreateButton = Make<QPushButton>("CreateButton", {8, 270, 134, 25}, QStringLiteral("Create WEBP image"));
  SaveButton = Make<QPushButton>("SaveButton", {8, 300, 134, 25}, QStringLiteral("Save the result to file..."));

  LinkSpinAndTrackBar(QualityEdit, QualityBar, [this] { Schedule(); });
  LinkSpinAndTrackBar(EffortEdit, EffortBar, [this] { Schedule(); });
  connect(LosslessCheck, &QCheckBox::toggled, this, [this] { Schedule(); });
  // The window's results are made from the picture alone, never with a
  // source's metadata, so "Keep metadata" changes no result on screen and
  // schedules nothing; it steers the batch and the command line.
  connect(AutoCreateCheck, &QCheckBox::toggled, this, [this](bool on) { if (on) emit autoCreateTurnedOn(); });
  connect(CreateButton, &QPushButton::clicked, this, &TSettingsPalette::createRequested);
  connect(SaveButton, &QPushButton::clicked, this, &TSettingsPalette::saveRequested);
  AddDragSurfaces({QualityLabel, QualityLowLabel, QualityHighLabel, EffortLabel, EffortFastLabel,
                   EffortSmallLabel, LosslessCheck, KeepMetadata, AutoCreateCheck});
}

bool TWebpPalette::AutoCreate() const { return AutoCreateCheck->isChecked(); }

void TWebpPalette::LoadSettings(const TCompressionSettings& s) {
  AutoCreateCheck->setChecked(s.Create_WEBP);
  QualityEdit->SetValue(s.WEBP_quality);
  EffortEdit->SetValue(s.WEBP_effort);
  LosslessCheck->setChecked(s.WEBP_lossless);
  KeepMetadata->setChecked(s.Keep_metadata);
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
  s.Targets.WEBP = TargetSize->Value();
}

void TWebpPalette::ApplyChosenSettings(const TCompressionSettings& chosen) {
  QualityEdit->SetValue(chosen.WEBP_quality);
}

}  // namespace plumvex
