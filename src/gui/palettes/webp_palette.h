#pragma once
// TWebpPalette: the "WEBP settings" palette: lossy quality and effort (each a
// number box linked to a track bar), lossless mode, whether a source's
// metadata is kept, the size limit ("Target size:"), auto-create, create
// and save.
#include "gui/palettes/palette_base.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace plumvex {

class TSpinEdit;

class TWebpPalette : public TSettingsPalette {
  Q_OBJECT
 public:
  explicit TWebpPalette(QWidget* parent = nullptr);

  bool AutoCreate() const override;
  void LoadSettings(const TCompressionSettings& s) override;
  void StoreSettings(TCompressionSettings& s) const override;
  void ReadPipelineSettings(TCompressionSettings& s) const override;
  void ApplyChosenSettings(const TCompressionSettings& chosen) override;

  QLabel* QualityLabel;      // "WEBP quality:"
  TSpinEdit* QualityEdit;
  QSlider* QualityBar;
  QLabel* QualityLowLabel;   // "low"
  QLabel* QualityHighLabel;  // "high"
  QLabel* EffortLabel;       // "Effort:"
  TSpinEdit* EffortEdit;
  QSlider* EffortBar;
  QLabel* EffortFastLabel;   // "faster"
  QLabel* EffortSmallLabel;  // "smaller"
  QCheckBox* LosslessCheck;  // "Lossless compression"
  QCheckBox* KeepMetadata;   // "Keep metadata"
  QCheckBox* KeepAlpha;      // "Keep transparency", the same setting on the PNG palette
  QCheckBox* AutoCreateCheck;  // "Automatically create WEBP"
  QPushButton* CreateButton;   // "Create WEBP image"
  QPushButton* SaveButton;     // "Save the result to file..."
};

}  // namespace plumvex
