#pragma once
// The WEBP settings: TWebpEditor, lossy quality and effort (each a number box
// linked to a track bar), lossless mode, whether a source's metadata and
// transparency are kept, and the size limit, on the "WEBP settings" palette
// TWebpPalette and on the batch window's WEBP panel.
#include "gui/palettes/palette_base.h"
#include "gui/palettes/settings_editor.h"

class QCheckBox;
class QLabel;
class QSlider;

namespace plumvex {

class TSpinEdit;

// The editor of the WEBP settings. On the batch panel the controls have
// always carried a "Webp" prefix (WebpQualityEdit ...) and the captions no names.
class TWebpEditor : public TSettingsEditor {
  Q_OBJECT
 public:
  TWebpEditor(QWidget* area, TEditorPlace place);

  void ShowChosen(const TCompressionSettings& chosen) override;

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
};

// TWebpPalette: the "WEBP settings" palette.
class TWebpPalette : public TSettingsPalette {
  Q_OBJECT
 public:
  explicit TWebpPalette(QWidget* parent = nullptr);

  TWebpEditor* Editor;
};

}  // namespace plumvex
