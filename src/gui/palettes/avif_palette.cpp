#include "gui/palettes/avif_palette.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "gui/palettes/spin_edit.h"
#include "gui/palettes/target_size_box.h"
#include "gui/palettes/track_bar.h"

namespace plumvex {

TAvifPalette::TAvifPalette(QWidget* parent)
    : TSettingsPalette(QStringLiteral(" AVIF settings"), QSize(150, 333), QStringLiteral("PanelAvif"),
                       {"ImageEnView7", "TabSheet7"}, parent) {
  setObjectName(QStringLiteral("AvifPalette"));
  const TIntField& quality = IntFieldOf(&TCompressionSettings::AVIF_quality);
  const TIntField& speed = IntFieldOf(&TCompressionSettings::AVIF_speed);

  QualityLabel = Make<QLabel>("QualityLabel", {8, 26, 76, 16}, QStringLiteral("AVIF quality:"));
  QualityEdit = Make<TSpinEdit>("QualityEdit", {88, 23, 46, 21}, quality.Min, quality.Max, quality.Default);
  QualityBar = Make<QSlider>("QualityBar", {6, 48, 138, 26}, Qt::Horizontal);
  SetUpTrackBar(QualityBar, quality.Default);
  QualityLowLabel = Make<QLabel>("QualityLowLabel", {10, 74, 40, 14}, QStringLiteral("low"));
  QualityHighLabel = Make<QLabel>("QualityHighLabel", {100, 74, 40, 14}, QStringLiteral("high"));
  QualityHighLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  SpeedLabel = Make<QLabel>("SpeedLabel", {8, 100, 76, 16}, QStringLiteral("Speed:"));
  SpeedEdit = Make<TSpinEdit>("SpeedEdit", {88, 97, 46, 21}, speed.Min, speed.Max, speed.Default);
  SpeedBar = Make<QSlider>("SpeedBar", {6, 122, 138, 26}, Qt::Horizontal);
  SetUpTrackBar(SpeedBar, speed.Default);
  SpeedBar->setRange(speed.Min, speed.Max);
  SpeedBar->setPageStep(1);
  SpeedBar->setTickInterval(1);
  SpeedBar->setValue(speed.Default);
  SpeedSlowLabel = Make<QLabel>("SpeedSlowLabel", {10, 148, 50, 14}, QStringLiteral("slower"));
  SpeedFastLabel = Make<QLabel>("SpeedFastLabel", {90, 148, 50, 14}, QStringLiteral("faster"));
  SpeedFastLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  ChromaLabel = Make<QLabel>("ChromaLabel", {8, 172, 46, 16}, QStringLiteral("Chroma:"));
  Chroma420 = Make<QRadioButton>("Chroma420", {54, 171, 46, 18}, QStringLiteral("4:2:0"));
  Chroma444 = Make<QRadioButton>("Chroma444", {100, 171, 46, 18}, QStringLiteral("4:4:4"));
  const bool full = IntFieldOf(&TCompressionSettings::AVIF_chroma).Default == acChroma444;
  (full ? Chroma444 : Chroma420)->setChecked(true);
  KeepMetadata = Make<QCheckBox>("KeepMetadata", {8, 194, 138, 18}, QStringLiteral("Keep metadata"));
  KeepMetadata->setChecked(BoolDefaultOf(&TCompressionSettings::Keep_metadata));
  MakeTargetSize(216);
  AutoCreateCheck =
      Make<QCheckBox>("AutoCreateCheck", {8, 242, 138, 18}, QStringLiteral("Automatically create AVIF"));
  AutoCreateCheck->setChecked(BoolDefaultOf(&TCompressionSettings::Create_AVIF));
  CreateButton = Make<QPushButton>("CreateButton", {8, 270, 134, 25}, QStringLiteral("Create AVIF image"));
  SaveButton = Make<QPushButton>("SaveButton", {8, 300, 134, 25}, QStringLiteral("Save the result to file..."));

  LinkSpinAndTrackBar(QualityEdit, QualityBar, [this] { Schedule(); });
  LinkSpinAndTrackBar(SpeedEdit, SpeedBar, [this] { Schedule(); });
  // Checking one radio button unchecks the other: react to the one turned on only.
  for (QRadioButton* r : {Chroma420, Chroma444})
    connect(r, &QRadioButton::toggled, this, [this](bool on) { if (on) Schedule(); });
  // "Keep metadata" schedules nothing: see the WebP palette.
  connect(AutoCreateCheck, &QCheckBox::toggled, this, [this](bool on) { if (on) emit autoCreateTurnedOn(); });
  connect(CreateButton, &QPushButton::clicked, this, &TSettingsPalette::createRequested);
  connect(SaveButton, &QPushButton::clicked, this, &TSettingsPalette::saveRequested);
  AddDragSurfaces({QualityLabel, QualityLowLabel, QualityHighLabel, SpeedLabel, SpeedSlowLabel,
                   SpeedFastLabel, ChromaLabel, Chroma420, Chroma444, KeepMetadata, AutoCreateCheck});
}

bool TAvifPalette::AutoCreate() const { return AutoCreateCheck->isChecked(); }

void TAvifPalette::LoadSettings(const TCompressionSettings& s) {
  AutoCreateCheck->setChecked(s.Create_AVIF);
  QualityEdit->SetValue(s.AVIF_quality);
  SpeedEdit->SetValue(s.AVIF_speed);
  // Any other number (only a settings file can hold one) leaves the choice as it is.
  if (s.AVIF_chroma == acChroma420) Chroma420->setChecked(true);
  if (s.AVIF_chroma == acChroma444) Chroma444->setChecked(true);
  KeepMetadata->setChecked(s.Keep_metadata);
  TargetSize->SetValue(s.Targets.AVIF);
}

void TAvifPalette::StoreSettings(TCompressionSettings& s) const {
  ReadPipelineSettings(s);
  s.Create_AVIF = AutoCreateCheck->isChecked();
}

void TAvifPalette::ReadPipelineSettings(TCompressionSettings& s) const {
  s.AVIF_quality = QualityEdit->Value();
  s.AVIF_speed = SpeedEdit->Value();
  s.AVIF_chroma = Chroma444->isChecked() ? acChroma444 : acChroma420;
  s.Keep_metadata = KeepMetadata->isChecked();
  s.Targets.AVIF = TargetSize->Value();
}

void TAvifPalette::ApplyChosenSettings(const TCompressionSettings& chosen) {
  QualityEdit->SetValue(chosen.AVIF_quality);
}

}  // namespace plumvex
