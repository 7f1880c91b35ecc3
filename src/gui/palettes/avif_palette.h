#pragma once
// The AVIF settings: TAvifEditor, quality and encoder speed (each a number
// box linked to a track bar), 4:2:0 or 4:4:4 chroma, whether a source's
// metadata and transparency are kept, and the size limit, on the "AVIF
// settings" palette TAvifPalette and on the batch window's AVIF panel.
#include "gui/palettes/palette_base.h"
#include "gui/palettes/settings_editor.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;

namespace plumvex {

class TSpinEdit;

// The editor of the AVIF settings. On the batch panel the controls have
// always carried an "Avif" prefix (AvifQualityEdit ...) and the captions no names.
class TAvifEditor : public TSettingsEditor {
  Q_OBJECT
 public:
  TAvifEditor(QWidget* area, TEditorPlace place);

  void ShowChosen(const TCompressionSettings& chosen) override;

  QLabel* QualityLabel;      // "AVIF quality:"
  TSpinEdit* QualityEdit;
  QSlider* QualityBar;
  QLabel* QualityLowLabel;   // "low"
  QLabel* QualityHighLabel;  // "high"
  QLabel* SpeedLabel;        // "Speed:"
  TSpinEdit* SpeedEdit;
  QSlider* SpeedBar;
  QLabel* SpeedSlowLabel;    // "very slow" ("slower" on the batch panel)
  QLabel* SpeedFastLabel;    // "faster"
  QLabel* ChromaLabel;       // "Chroma:"
  QRadioButton* Chroma420;   // "4:2:0"
  QRadioButton* Chroma444;   // "4:4:4"
};

// TAvifPalette: the "AVIF settings" palette.
class TAvifPalette : public TSettingsPalette {
  Q_OBJECT
 public:
  explicit TAvifPalette(QWidget* parent = nullptr);

  TAvifEditor* Editor;
};

}  // namespace plumvex
