#include "gui/palettes/avif_palette.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <initializer_list>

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

  MakeSliderRow({QualityLabel, QualityEdit, QualityBar, QualityLowLabel, QualityHighLabel}, 23,
                "Quality", QStringLiteral("AVIF quality:"), quality, "QualityLowLabel",
                QStringLiteral("low"), "QualityHighLabel", QStringLiteral("high"), 40, false);
  MakeSliderRow({SpeedLabel, SpeedEdit, SpeedBar, SpeedSlowLabel, SpeedFastLabel}, 97, "Speed",
                QStringLiteral("Speed:"), speed, "SpeedSlowLabel", QStringLiteral("very slow"),
                "SpeedFastLabel", QStringLiteral("faster"), 60, true);
  // The encoder's low speeds cost many times the time for a few per cent of
  // the file; a user who tries 0 should know what to expect.
  const QString speedTip = QStringLiteral(
      "Speeds below 6 make slightly smaller files but take many times longer: "
      "seconds to minutes for a photo. 9 is quick and rarely larger.");
  for (QWidget* w : std::initializer_list<QWidget*>{SpeedLabel, SpeedEdit, SpeedBar, SpeedSlowLabel})
    w->setToolTip(speedTip);

  ChromaLabel = Make<QLabel>("ChromaLabel", {8, 172, 46, 16}, QStringLiteral("Chroma:"));
  Chroma420 = Make<QRadioButton>("Chroma420", {54, 171, 46, 18}, QStringLiteral("4:2:0"));
  Chroma444 = Make<QRadioButton>("Chroma444", {100, 171, 46, 18}, QStringLiteral("4:4:4"));
  const bool full = IntFieldOf(&TCompressionSettings::AVIF_chroma).Default == acChroma444;
  (full ? Chroma444 : Chroma420)->setChecked(true);
  // Checking one radio button unchecks the other: react to the one turned on only.
  for (QRadioButton* r : {Chroma420, Chroma444})
    connect(r, &QRadioButton::toggled, this, [this](bool on) { if (on) Schedule(); });
  AddDragSurfaces({ChromaLabel, Chroma420, Chroma444});

  MakeWebFormatRows({KeepMetadata, AutoCreateCheck, CreateButton, SaveButton}, QStringLiteral("AVIF"),
                    BoolDefaultOf(&TCompressionSettings::Create_AVIF));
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
