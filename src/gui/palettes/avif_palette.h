#pragma once
// TAvifPalette: the "AVIF settings" palette: quality and encoder speed (each a
// number box linked to a track bar), 4:2:0 or 4:4:4 chroma, whether a
// source's metadata is kept, the size limit ("Target size:"), auto-create, create
// and save.
#include "gui/palettes/palette_base.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace plumvex {

class TSpinEdit;

class TAvifPalette : public TSettingsPalette {
  Q_OBJECT
 public:
  explicit TAvifPalette(QWidget* parent = nullptr);

  bool AutoCreate() const override;
  void LoadSettings(const TCompressionSettings& s) override;
  void StoreSettings(TCompressionSettings& s) const override;
  void ReadPipelineSettings(TCompressionSettings& s) const override;
  void ApplyChosenSettings(const TCompressionSettings& chosen) override;

  QLabel* QualityLabel;      // "AVIF quality:"
  TSpinEdit* QualityEdit;
  QSlider* QualityBar;
  QLabel* QualityLowLabel;   // "low"
  QLabel* QualityHighLabel;  // "high"
  QLabel* SpeedLabel;        // "Speed:"
  TSpinEdit* SpeedEdit;
  QSlider* SpeedBar;
  QLabel* SpeedSlowLabel;    // "very slow"
  QLabel* SpeedFastLabel;    // "faster"
  QLabel* ChromaLabel;       // "Chroma:"
  QRadioButton* Chroma420;   // "4:2:0"
  QRadioButton* Chroma444;   // "4:4:4"
  QCheckBox* KeepMetadata;   // "Keep metadata"
  QCheckBox* AutoCreateCheck;  // "Automatically create AVIF"
  QPushButton* CreateButton;   // "Create AVIF image"
  QPushButton* SaveButton;     // "Save the result to file..."
};

}  // namespace plumvex
